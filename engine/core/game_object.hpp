#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/method_table.hpp"
#include "engine/core/transform.hpp"

namespace engine {

class World;

// Declares the components a type needs on its object: using RequiredComponents = Requires<A, B>;
// AddComponent adds the missing ones first.
template <class... T>
struct Requires {};

// An object's layer, used as an int. Every change of any object's layer counts in Changes(), so a dependant
// (the physics' collision filter) sees with one compare that no layer changed.
class Layer {
public:
    explicit Layer(int value = 0) : value_(value) {}
    Layer(const Layer&) = default;
    Layer& operator=(int value) {
        if (value != value_) ++changes_;
        value_ = value;
        return *this;
    }
    Layer& operator=(const Layer& other) { return *this = other.value_; }
    operator int() const { return value_; }
    static unsigned long Changes() { return changes_; }

private:
    int value_;
    static inline unsigned long changes_ = 0;
};

class GameObject : public Object {
public:
    std::string name;
    std::string tag = "Untagged";
    Layer layer;

    // Made in the world's active scene.
    static GameObject* Create(std::string name = "New Game Object");
    // First active object with that name, or null.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    ~GameObject() override;

    const std::string& GetName() const override { return name; }
    std::string ToString() const override;
    Transform* transform() const { return transform_; }
    GameObject* gameObject() { return this; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool value);
    bool CompareTag(const std::string& t) const { return tag == t; }
    int scene() const;

    template <class T>
    T* AddComponent();
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Components added to any object so far: a component leaves an object only by dying (Object::Deaths), so
    // while neither count moves every object keeps the components it has.
    static unsigned long ComponentsAdded() { return componentsAdded_; }

    // Calls the method on every component of this object that has it; false when none has.
    bool SendMessage(const std::string& method, const MethodArg& arg = {}) const;

private:
    friend class World;
    friend class Transform;
    GameObject() = default;
    Component* Attach(std::unique_ptr<Component> c);
    Transform* ReplaceTransform(std::unique_ptr<Transform> t);
    template <class T>
    void AddRequired();
    template <class... R>
    void AddMissing(Requires<R...>);
    template <class T>
    void Collect(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

    // The activity of the hierarchy, asked of every script, animator and coroutine each frame, is kept rather
    // than walked: activeInHierarchy_ is activeSelf_ of this object and of every ancestor, and each component's
    // activeAndEnabled_ is that and its own switch. Whatever changes an activeSelf_, a parent link or a
    // behaviour's switch calls RefreshActive at once, before any message goes out.
    void RefreshActive();

    std::vector<std::unique_ptr<Component>> components_;
    Transform* transform_ = nullptr;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    long serial_ = 0;
    int scene_ = 0;
    static inline unsigned long componentsAdded_ = 0;
};

inline bool GameObject::activeInHierarchy() const { return activeInHierarchy_; }

template <class T>
void GameObject::AddRequired() {
    if constexpr (requires { typename T::RequiredComponents; }) AddMissing(typename T::RequiredComponents{});
}

template <class... R>
void GameObject::AddMissing(Requires<R...>) {
    ((GetComponent<R>() ? void() : void(AddComponent<R>())), ...);
}

template <class T>
T* GameObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>);
    if constexpr (std::is_base_of_v<Transform, T>) {
        // A specialised transform (a RectTransform) takes the place of the plain one, as the platform does.
        if (auto* existing = dynamic_cast<T*>(transform_)) return existing;
        return static_cast<T*>(ReplaceTransform(std::make_unique<T>()));
    } else {
        AddRequired<T>();
        return static_cast<T*>(Attach(std::make_unique<T>()));
    }
}

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) out.push_back(t);
    return out;
}

template <class T>
void GameObject::Collect(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) {
            out.push_back(t);
            if (firstOnly) return;
        }
    for (Transform* child : transform_->children()) {
        child->gameObject()->Collect(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    Collect(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    Collect(out, includeInactive, false);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (Transform* t = transform_; t; t = t->parent())
        if (T* found = t->gameObject()->GetComponent<T>()) return found;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const { return gameObject_ ? gameObject_->GetComponent<T>() : nullptr; }
template <class T>
std::vector<T*> Component::GetComponents() const { return gameObject_ ? gameObject_->GetComponents<T>() : std::vector<T*>{}; }
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_ ? gameObject_->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_ ? gameObject_->GetComponentsInChildren<T>(includeInactive) : std::vector<T*>{};
}
template <class T>
T* Component::GetComponentInParent() const { return gameObject_ ? gameObject_->GetComponentInParent<T>() : nullptr; }

}  // namespace engine
