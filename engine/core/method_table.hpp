#pragma once
// Calls by name: delayed calls, animation events, UI persistent calls and SendMessage all go through the
// method table a component type registers:
//   static void Methods(MethodTable<Door>& m) { m("Hide", &Door::Hide); m("Show", &Door::Show); }
#include <functional>
#include <map>
#include <string>
#include <variant>

namespace engine {

class Component;
class Object;

// The one optional argument of a call by name.
using MethodArg = std::variant<std::monostate, int, float, std::string, bool, Object*>;

enum class ArgKind { None, Int, Float, String, Bool, Object };

struct MethodEntry {
    ArgKind kind;
    // Throws std::invalid_argument when the argument does not suit the method.
    std::function<void(Component&, const MethodArg&)> call;
};

using MethodMap = std::map<std::string, MethodEntry, std::less<>>;

namespace detail {

template <class A>
constexpr ArgKind KindOf() {
    using T = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<T, int>) return ArgKind::Int;
    else if constexpr (std::is_same_v<T, float>) return ArgKind::Float;
    else if constexpr (std::is_same_v<T, std::string>) return ArgKind::String;
    else if constexpr (std::is_same_v<T, bool>) return ArgKind::Bool;
    else return ArgKind::Object;
}

// An int converts to a float parameter; anything else must match exactly.
template <class A>
std::remove_cvref_t<A> ArgAs(const MethodArg& arg, const std::string& method) {
    using T = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<T, float>) {
        if (auto* i = std::get_if<int>(&arg)) return float(*i);
    }
    if constexpr (std::is_pointer_v<T>) {
        if (auto* o = std::get_if<Object*>(&arg)) return dynamic_cast<T>(*o);
        if (std::holds_alternative<std::monostate>(arg)) return nullptr;
    } else {
        if (auto* v = std::get_if<T>(&arg)) return *v;
    }
    throw std::invalid_argument("argument of the wrong type for method " + method);
}

}  // namespace detail

template <class T>
class MethodTable {
public:
    explicit MethodTable(MethodMap& map) : map_(map) {}

    template <class C, class R>
    void operator()(const std::string& name, R (C::*method)()) {
        static_assert(std::is_base_of_v<C, T>);
        map_[name] = {ArgKind::None, [method](Component& c, const MethodArg&) { (static_cast<T&>(c).*method)(); }};
    }

    template <class C, class R, class A>
    void operator()(const std::string& name, R (C::*method)(A)) {
        static_assert(std::is_base_of_v<C, T>);
        map_[name] = {detail::KindOf<A>(), [method, name](Component& c, const MethodArg& arg) {
                          (static_cast<T&>(c).*method)(detail::ArgAs<A>(arg, name));
                      }};
    }

    // Adds the methods of a base class that has its own table.
    template <class Base>
    void Inherit() {
        static_assert(std::is_base_of_v<Base, T>);
        MethodTable<Base> base(map_);
        Base::Methods(base);
    }

private:
    MethodMap& map_;
};

}  // namespace engine
