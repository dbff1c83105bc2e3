#pragma once
// The component registry: each type registers once (name, factory, fields, callable methods, execution order).
// It maps type names of scene files to constructors and documents the level format.
//   AMBRIX_COMPONENT(Door);            // in door.cpp
//   AMBRIX_COMPONENT(GameManager, -100); // runs before components of order 0
#include <deque>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>

#include "engine/core/field_visitor.hpp"
#include "engine/core/method_table.hpp"
#include "engine/core/script.hpp"

namespace engine {

class Component;
class GameObject;

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    int executionOrder = 0;
    Component* (*addTo)(GameObject&) = nullptr;  // null for types that cannot be made from data
    void (*fields)(Component&, FieldVisitor&) = nullptr;
    // Fields() hands out the type's own members, with nothing run around the visits, so a member found by a
    // walk may be written in place later. A type says so with `using PlainFields = ItsOwnName;`, which a
    // derived type does not inherit the meaning of.
    bool plainFields = false;
    MethodMap methods;
    unsigned frameMessages = kEveryFrameMessage;      // FrameMessage bits
    unsigned contactMessages = kEveryContactMessage;  // ContactMessage bits
};

namespace detail {
template <class T>
concept HasFields = requires(T& t, FieldVisitor& f) { t.Fields(f); };
template <class T>
concept DeclaresPlainFields = std::is_same_v<typename T::PlainFields, T>;
template <class T>
concept HasMethods = requires(MethodTable<T>& m) { T::Methods(m); };

// A handler is the type's own (or a base's between it and Script) when the name no longer means Script's empty one.
template <class Handler, class Empty>
constexpr unsigned IfOwn(Handler, Empty, unsigned message) {
    return std::is_same_v<Handler, Empty> ? 0 : message;
}
template <class T>
constexpr unsigned OwnFrameMessages() {
    return IfOwn(&T::FixedUpdate, &Script::FixedUpdate, kFixedUpdate) | IfOwn(&T::Update, &Script::Update, kUpdate) |
           IfOwn(&T::LateUpdate, &Script::LateUpdate, kLateUpdate);
}
template <class T>
constexpr unsigned OwnContactMessages() {
    return IfOwn(&T::OnTriggerEnter2D, &Script::OnTriggerEnter2D, kTriggerEnter) |
           IfOwn(&T::OnTriggerStay2D, &Script::OnTriggerStay2D, kTriggerStay) |
           IfOwn(&T::OnTriggerExit2D, &Script::OnTriggerExit2D, kTriggerExit) |
           IfOwn(&T::OnCollisionEnter2D, &Script::OnCollisionEnter2D, kCollisionEnter) |
           IfOwn(&T::OnCollisionStay2D, &Script::OnCollisionStay2D, kCollisionStay) |
           IfOwn(&T::OnCollisionExit2D, &Script::OnCollisionExit2D, kCollisionExit);
}
}  // namespace detail

class Registry {
public:
    static Registry& Instance();

    template <class T>
    bool Register(std::string name, int executionOrder = 0);

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    // The method of that name on the component's registered type, or null.
    const MethodEntry* FindMethod(const Component& c, std::string_view method) const;

private:
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };

    void Add(TypeInfo info);
    // Every scene object and every component made looks its type up, so both lookups are by hash.
    std::deque<TypeInfo> types_;
    std::unordered_map<std::string, const TypeInfo*, NameHash, std::equal_to<>> byName_;
    std::unordered_map<std::type_index, const TypeInfo*> byType_;
};

// Calls a method by name on a component; false (and nothing called) when the type has no such method.
// A method that throws is the caller's to guard.
bool CallMethod(Component& component, std::string_view method, const MethodArg& arg = {});

}  // namespace engine

#include "engine/core/game_object.hpp"

namespace engine {

template <class T>
bool Registry::Register(std::string name, int executionOrder) {
    TypeInfo info;
    info.name = std::move(name);
    info.type = typeid(T);
    info.executionOrder = executionOrder;
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
        info.addTo = [](GameObject& go) -> Component* { return go.AddComponent<T>(); };
    if constexpr (detail::HasFields<T>)
        info.fields = [](Component& c, FieldVisitor& f) { static_cast<T&>(c).Fields(f); };
    info.plainFields = detail::DeclaresPlainFields<T>;
    if constexpr (std::is_base_of_v<Script, T>) {
        info.frameMessages = detail::OwnFrameMessages<T>();
        info.contactMessages = detail::OwnContactMessages<T>();
    }
    if constexpr (detail::HasMethods<T>) {
        MethodTable<T> table(info.methods);
        T::Methods(table);
    }
    Add(std::move(info));
    return true;
}

}  // namespace engine

#define AMBRIX_COMPONENT(Type, ...) \
    [[maybe_unused]] static const bool ambrixRegistered##Type = ::engine::Registry::Instance().Register<Type>(#Type __VA_OPT__(, ) __VA_ARGS__)
