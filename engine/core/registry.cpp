#include "engine/core/registry.hpp"

#include <stdexcept>
#include <unordered_map>

namespace engine {

Registry& Registry::Instance() {
    static Registry registry;
    return registry;
}

void Registry::Add(TypeInfo info) {
    for (auto& existing : types_)
        if (existing.name == info.name) throw std::logic_error("component type registered twice: " + info.name);
    types_.push_back(std::move(info));
}

const TypeInfo* Registry::Find(std::string_view name) const {
    for (auto& info : types_)
        if (info.name == name) return &info;
    return nullptr;
}

const TypeInfo* Registry::Find(std::type_index type) const {
    for (auto& info : types_)
        if (info.type == type) return &info;
    return nullptr;
}

const MethodEntry* Registry::FindMethod(const Component& c, std::string_view method) const {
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
