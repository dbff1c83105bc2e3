#pragma once
// One walk over a component's serialised fields serves loading, saving and cloning.
// A type lists its fields once: void Fields(FieldVisitor& f) { f("speed", speed); f("target", target); }
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/ref.hpp"

namespace engine {

class Component;
class GameObject;
struct Vector2;
struct Vector3;
struct Vector4;
struct Quaternion;
struct Color;

struct EnumName {
    const char* name;
    int value;
};

// Enums are serialised by name: a type declares its names with
//   constexpr EnumName kFooNames[] = {{"A", 0}, ...};  inline std::span<const EnumName> EnumNames(Foo) { ... }
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) { { EnumNames(e) } -> std::convertible_to<std::span<const EnumName>>; };

// A reference field: the visitor reads or replaces the referenced object without knowing its C++ type.
struct RefSlot {
    std::type_index type;        // the wanted type: GameObject or a component type
    bool isGameObject;
    Object* (*get)(void* field);
    bool (*set)(void* field, Object* value);  // false when the value is not of the wanted type
    void* field;
};

// An asset field, a std::shared_ptr to a sprite, a material, a sound...: files name the asset by the data path it
// was loaded from. The visitor reads or replaces the pointer without knowing its C++ type.
struct AssetSlot {
    std::type_index type;  // the wanted type
    std::shared_ptr<Object> (*get)(void* field);
    bool (*set)(void* field, std::shared_ptr<Object> value);  // false when the value is not of the wanted type
    void* field;
};

// An array field: resized and walked element by element.
struct ArraySlot {
    size_t (*size)(void* field);
    void (*resize)(void* field, size_t n);
    void (*visitElement)(void* field, size_t i, class FieldVisitor& v, const char* name);
    void* field;
};

// A plain serialisable struct nested in a component: it has its own Fields().
struct StructSlot {
    void (*visit)(void* field, class FieldVisitor& v);
    void* field;
};

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    virtual void Visit(const char* name, bool& v) = 0;
    virtual void Visit(const char* name, int& v) = 0;
    virtual void Visit(const char* name, float& v) = 0;
    virtual void Visit(const char* name, std::string& v) = 0;
    virtual void Visit(const char* name, Vector2& v) = 0;
    virtual void Visit(const char* name, Vector3& v) = 0;
    virtual void Visit(const char* name, Vector4& v) = 0;
    virtual void Visit(const char* name, Quaternion& v) = 0;
    virtual void Visit(const char* name, Color& v) = 0;
    virtual void VisitEnum(const char* name, int& value, std::span<const EnumName> names) = 0;
    virtual void VisitRef(const char* name, RefSlot slot) = 0;
    virtual void VisitAsset(const char* name, AssetSlot slot) = 0;
    virtual void VisitArray(const char* name, ArraySlot slot) = 0;
    virtual void VisitStruct(const char* name, StructSlot slot) = 0;

    template <class T>
    void operator()(const char* name, T& value) { Dispatch(name, value); }

private:
    template <class T>
    void Dispatch(const char* name, T& value) {
        if constexpr (NamedEnum<T>) {
            int raw = static_cast<int>(value);
            VisitEnum(name, raw, EnumNames(value));
            value = static_cast<T>(raw);
        } else {
            Visit(name, value);
        }
    }

    template <class T>
    void Dispatch(const char* name, Ref<T>& ref) {
        RefSlot slot{std::type_index(typeid(T)), std::is_same_v<T, GameObject>,
                     [](void* f) -> Object* { return static_cast<Ref<T>*>(f)->Get(); },
                     [](void* f, Object* o) {
                         T* typed = o ? dynamic_cast<T*>(o) : nullptr;
                         if (o && !typed) return false;
                         *static_cast<Ref<T>*>(f) = Ref<T>(typed);
                         return true;
                     },
                     &ref};
        VisitRef(name, slot);
    }

    template <class T>
        requires std::is_base_of_v<Object, T>
    void Dispatch(const char* name, std::shared_ptr<T>& asset) {
        using Plain = std::remove_const_t<T>;
        AssetSlot slot{std::type_index(typeid(Plain)),
                       [](void* f) -> std::shared_ptr<Object> {
                           return std::const_pointer_cast<Plain>(*static_cast<std::shared_ptr<T>*>(f));
                       },
                       [](void* f, std::shared_ptr<Object> o) {
                           auto typed = std::dynamic_pointer_cast<Plain>(o);
                           if (o && !typed) return false;
                           *static_cast<std::shared_ptr<T>*>(f) = std::move(typed);
                           return true;
                       },
                       &asset};
        VisitAsset(name, slot);
    }

    template <class T>
    void Dispatch(const char* name, std::vector<T>& items) {
        ArraySlot slot{[](void* f) { return static_cast<std::vector<T>*>(f)->size(); },
                       [](void* f, size_t n) { static_cast<std::vector<T>*>(f)->resize(n); },
                       [](void* f, size_t i, FieldVisitor& v, const char* n) {
                           auto& vec = *static_cast<std::vector<T>*>(f);
                           if constexpr (std::is_same_v<T, bool>) {
                               bool b = vec[i];
                               v(n, b);
                               vec[i] = b;
                           } else {
                               v(n, vec[i]);
                           }
                       },
                       &items};
        VisitArray(name, slot);
    }

    template <class T>
        requires requires(T& t, FieldVisitor& v) { t.Fields(v); }
    void Dispatch(const char* name, T& value) {
        StructSlot slot{[](void* f, FieldVisitor& v) { static_cast<T*>(f)->Fields(v); }, &value};
        VisitStruct(name, slot);
    }
};

}  // namespace engine
