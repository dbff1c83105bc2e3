/*
 * Gives each engine object an id and a shared life record that can outlive it, so handles can tell
 * when it is gone. Destroy requests for non-null objects go to the current World.
 */
#include "engine/core/object.hpp"

#include <atomic>

#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"

#include <cxxabi.h>

namespace engine {
namespace {
std::atomic<int> nextInstanceId{1};
std::atomic<unsigned long> deaths{0};
const std::string kNoName;
}  // namespace

Object::Object() : life_(std::make_shared<ObjectLife>()), instanceId_(nextInstanceId++) { life_->object = this; }

Object::~Object() {
    life_->object = nullptr;
    deaths.fetch_add(1, std::memory_order_relaxed);
}

// Leaves life_->object set; Refs turn null through the flag instead. An object marked here and
// freed later raises the count twice.
void Object::MarkDestroyed() {
    destroyed_ = true;
    deaths.fetch_add(1, std::memory_order_relaxed);
}

unsigned long Object::Deaths() { return deaths.load(std::memory_order_relaxed); }

std::string Object::TypeName() const {
    if (const TypeInfo* info = Registry::Instance().Find(std::type_index(typeid(*this)))) return info->name;
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : typeid(*this).name();
    // __cxa_demangle returns a malloc buffer, which the caller must free; null is harmless.
    std::free(demangled);
    // For "engine::Door" the last "::" is at 6, so substr(8) gives "Door".
    auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

const std::string& Object::GetName() const { return kNoName; }

std::string Object::ToString() const { return GetName() + " (" + TypeName() + ")"; }

void Object::Destroy(Object* object, float delay) {
    if (object) World::Current().ScheduleDestroy(object, delay);
}

void Object::DestroyImmediate(Object* object) {
    if (object) World::Current().DestroyNow(object);
}

void Object::DontDestroyOnLoad(Object* object) {
    GameObject* go = dynamic_cast<GameObject*>(object);
    // A component stands for its game object.
    if (auto* c = dynamic_cast<Component*>(object)) go = c->gameObject();
    if (go) World::Current().MarkPersistent(go);
}

}  // namespace engine
