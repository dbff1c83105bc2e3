/*
 * Copies the parent's world x and y to the object each frame, with world z set to 0.
 */
#include "game/level_objects/set_zero_position.hpp"

#include "engine/core/debug.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/transform.hpp"

namespace game {

AMBRIX_COMPONENT(SetZeroPosition);

void SetZeroPosition::SnapToParent() {
    engine::Transform* parent = transform()->parent();
    if (!parent) {
        // The flag is never reset, so losing a parent a second time is not logged.
        if (!reportedNoParent_) engine::Debug::LogError("SetZeroPosition has no parent to follow: " + ToString());
        reportedNoParent_ = true;
        return;
    }
    engine::Vector3 at = parent->position();
    transform()->SetPosition(engine::Vector3(at.x, at.y, 0));
}

}  // namespace game
