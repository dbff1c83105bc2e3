/*
 * Start looks up the main camera's movement once, and each trigger entry by the camera's tagged
 * collider passes the target's current position to MoveTo.
 */
#include "game/level_objects/checkpoint.hpp"

#include <string>

#include "engine/core/debug.hpp"
#include "engine/core/field_visitor.hpp"
#include "engine/core/registry.hpp"
#include "engine/physics/collider2d.hpp"

namespace game {

AMBRIX_COMPONENT(Checkpoint);

void Checkpoint::Start() { cameraMovement = CameraMovement::OfMainCamera(*this); }

void Checkpoint::OnTriggerEnter2D(engine::Collider2D& other) {
    const std::string& tag = other.gameObject()->tag;
    engine::Debug::Log(std::string(EnteredLogText) + tag);
    if (tag != CameraMovement::CameraTag || !cameraMovement) return;
    // The target is tested at each entry, not at start, so one that is assigned or lost during
    // play is handled; without it the camera keeps its heading.
    if (!target) {
        engine::Debug::LogError(std::string(MissingTargetText) + ToString());
        return;
    }
    cameraMovement->MoveTo(target->transform()->position());
}

void Checkpoint::Fields(engine::FieldVisitor& f) {
    f("target", target);
    f("cameraMovement", cameraMovement);
}

}  // namespace game
