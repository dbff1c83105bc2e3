/*
 * Answers a component's questions through its game object, with a fallback when it is detached,
 * and keeps the cached active flag in step with enabling.
 */
#include "engine/core/component.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"

namespace engine {
namespace {
// GetName returns a reference, so the fallback needs storage that outlives the call.
const std::string kDetachedName;
}

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

const std::string& Component::GetName() const { return gameObject_ ? gameObject_->name : kDetachedName; }

std::string Component::ToString() const { return GetName() + " (" + TypeName() + ")"; }

bool Component::CompareTag(const std::string& tag) const { return gameObject_ && gameObject_->tag == tag; }

void Component::RefreshActive() { activeAndEnabled_ = IsEnabledSelf() && gameObject_ && gameObject_->activeInHierarchy(); }

void Behaviour::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    // The cached flag is updated before World is told, so code run from there sees the new state.
    // Without an active object only the flags change.
    RefreshActive();
    GameObject* go = gameObject();
    if (!go || IsDestroyed() || !go->activeInHierarchy()) return;
    World& world = World::Current();
    if (value)
        world.Activate(this);
    else
        world.Disable(this);
}

}  // namespace engine
