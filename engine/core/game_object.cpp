/*
 * Implements lookup by tag, cached activity, and the adding, replacing and messaging of
 * components. An object owns its components through components_, with the transform in front, and
 * hands registration and activation to the current world. Cached activity is brought up to date
 * through the subtree before the world hears of a change.
 */
#include "engine/core/game_object.hpp"

#include <algorithm>

#include "engine/core/debug.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"

namespace engine {

GameObject* GameObject::Create(std::string name) { return World::Current().CreateGameObject(std::move(name)); }

GameObject* GameObject::Find(std::string_view name) { return World::Current().Find(name); }

GameObject* GameObject::FindWithTag(std::string_view tag) {
    for (GameObject* go : World::Current().AllObjects())
        if (go->tag == tag && go->activeInHierarchy()) return go;
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (GameObject* go : World::Current().AllObjects())
        if (go->tag == tag && go->activeInHierarchy()) out.push_back(go);
    return out;
}

// A vector's own destructor promises no order, hence the explicit loop.
GameObject::~GameObject() {
    // Components go in reverse order so the transform, made first, is the last to go.
    while (!components_.empty()) components_.pop_back();
}

std::string GameObject::ToString() const { return name + " (GameObject)"; }

// The root's scene_ decides, so a child moved under a root of another scene reports that scene
// without its own field being touched.
int GameObject::scene() const { return transform_->root()->gameObject()->scene_; }

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value || IsDestroyed()) return;
    bool was = activeInHierarchy();
    activeSelf_ = value;
    RefreshActive();
    // Under an inactive parent only activeSelf_ changes, so the world is not told.
    if (was != activeInHierarchy()) World::Current().ActivationChanged(this);
}

// Below an object whose activity did not change, nothing did.
void GameObject::RefreshActive() {
    const Transform* parent = transform_->parent();
    bool active = activeSelf_ && (!parent || parent->gameObject()->activeInHierarchy_);
    if (active == activeInHierarchy_) return;
    // Must be stored before the recursion, because each child reads its parent's cached value.
    activeInHierarchy_ = active;
    for (auto& c : components_) c->RefreshActive();
    for (Transform* child : transform_->children()) child->gameObject()->RefreshActive();
}

Component* GameObject::Attach(std::unique_ptr<Component> c) {
    // Moving the unique_ptr into the vector leaves the component where it is, so this pointer
    // stays valid.
    Component* raw = c.get();
    raw->gameObject_ = this;
    raw->RefreshActive();
    components_.push_back(std::move(c));
    ++componentsAdded_;
    if (IsDestroyed()) {
        // Added from a handler of the object's own destruction: it goes with the object, never woken.
        Debug::LogError("Cannot add " + raw->TypeName() + " to " + name + ": the object is being destroyed");
        raw->MarkDestroyed();
        return raw;
    }
    World& world = World::Current();
    world.Register(raw);
    if (activeInHierarchy()) world.Activate(raw);
    return raw;
}

// Swaps the transform while keeping pose, parent, children and place among the siblings, which
// std::replace preserves by overwriting the old pointer in its slot.
Transform* GameObject::ReplaceTransform(std::unique_ptr<Transform> replacement) {
    Transform* old = transform_;
    Transform* t = replacement.get();
    t->localPosition_ = old->localPosition_;
    t->localRotation_ = old->localRotation_;
    t->localScale_ = old->localScale_;
    t->parent_ = old->parent_;
    // Its dependants follow the object, and see a new transform as a change.
    t->watchers_ = old->watchers_;
    t->CountWatchedChange();
    t->children_ = std::move(old->children_);
    if (t->parent_) std::replace(t->parent_->children_.begin(), t->parent_->children_.end(), old, t);
    for (Transform* child : t->children_) child->parent_ = t;
    old->parent_ = nullptr;
    t->gameObject_ = this;
    t->RefreshActive();
    World& world = World::Current();
    world.Register(t);
    old->MarkDestroyed();
    // This assignment deletes the old transform, so everything that reads or marks it has to come
    // earlier. Using the front slot keeps the transform the last component to be destroyed.
    components_.front() = std::move(replacement);
    transform_ = t;
    if (activeInHierarchy()) world.Activate(t);
    return t;
}

bool GameObject::SendMessage(const std::string& method, const MethodArg& arg) const {
    bool received = false;
    // A called method may add or destroy components, so the targets are collected as Refs first
    // instead of iterating over components_ during the calls.
    std::vector<Ref<Component>> targets;
    for (auto& c : components_) targets.emplace_back(c.get());
    for (auto& ref : targets) {
        Component* c = ref.Get();
        if (!c || !Registry::Instance().FindMethod(*c, method)) continue;
        // Set before the call: the result says that a method was found, not that it ran to its
        // end.
        received = true;
        World::Guard([&] { CallMethod(*c, method, arg); });
    }
    return received;
}

}  // namespace engine
