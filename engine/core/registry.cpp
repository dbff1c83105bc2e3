/*
 * Keeps one process-wide table of component types and calls their methods by name. Add stores each
 * TypeInfo in types_ and indexes it by name and by C++ type; CallMethod goes from a component's
 * dynamic type to its entry, then to the method.
 */
#include "engine/core/registry.hpp"

#include <stdexcept>
#include <unordered_map>

namespace engine {

Registry& Registry::Instance() {
    // Built on first use, so static registrations in other source files find it ready whatever
    // order they run in.
    static Registry registry;
    return registry;
}

void Registry::Add(TypeInfo info) {
    if (byName_.count(info.name)) throw std::logic_error("component type registered twice: " + info.name);
    // A deque's emplace_back moves no existing element, so the pointers kept in both maps stay
    // valid as types are added.
    const TypeInfo& added = types_.emplace_back(std::move(info));
    byName_.emplace(added.name, &added);
    byType_.emplace(added.type, &added);
}

const TypeInfo* Registry::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* Registry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

const MethodEntry* Registry::FindMethod(const Component& c, std::string_view method) const {
    // typeid gives the most derived type, so an unregistered subclass of a registered type finds
    // nothing.
    const TypeInfo* info = Find(std::type_index(typeid(c)));
    if (!info) return nullptr;
    auto it = info->methods.find(method);
    return it == info->methods.end() ? nullptr : &it->second;
}

bool CallMethod(Component& component, std::string_view method, const MethodArg& arg) {
    const MethodEntry* entry = Registry::Instance().FindMethod(component, method);
    if (!entry) return false;
    entry->call(component, arg);
    return true;
}

}  // namespace engine
