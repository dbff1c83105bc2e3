#pragma once
#include <string>
#include <vector>

#include "engine/core/object.hpp"

namespace engine {

class GameObject;
class Script;
class Transform;

// Something attached to a game object. A component may also be made detached from any object (a plain record
// that travels as a notification sender); it then has no game object and never counts as destroyed.
class Component : public Object {
public:
    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& GetName() const override;
    std::string ToString() const override;
    bool CompareTag(const std::string& tag) const;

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

    // Lifecycle hooks the engine calls; scripts override the ones they need.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Behaviours can be switched off; other components always count as enabled.
    virtual bool IsEnabledSelf() const { return true; }
    // Active object and enabled: it gets its update messages.
    bool isActiveAndEnabled() const { return activeAndEnabled_; }
    // The component as a script, or null: asked of every component on paths that run each step, where a
    // dynamic_cast would cost a walk of the type tree.
    virtual Script* AsScript() { return nullptr; }

private:
    friend class GameObject;
    friend class World;
    friend class Behaviour;
    friend class Script;
    void RefreshActive();

    // The flags the frame's walks test come first, next to the destroyed flag, so each walk reads one cache line of
    // a component.
    bool activeAndEnabled_ = false;  // kept by GameObject::RefreshActive (see there)
    bool started_ = false;           // a script's Start sent
    bool awoken_ = false;
    bool enabledCalled_ = false;     // OnEnable sent and no OnDisable since
    GameObject* gameObject_ = nullptr;
    long serial_ = 0;                // creation order
    int executionOrder_ = 0;
};

class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool IsEnabledSelf() const override { return enabled_; }

private:
    bool enabled_ = true;
};

}  // namespace engine
