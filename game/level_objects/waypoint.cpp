/*
 * Hands new orders to the main camera's movement when something with the camera tag enters the
 * area. Start looks up that movement once, and the entry applies the target first, then the
 * settings whose flags are set.
 */
#include "game/level_objects/waypoint.hpp"

#include "engine/core/field_visitor.hpp"
#include "engine/core/registry.hpp"
#include "engine/physics/collider2d.hpp"
#include "game/hero/level_ending.hpp"

namespace game {

AMBRIX_COMPONENT(Waypoint);

void Waypoint::Start() { cameraMovement = CameraMovement::OfMainCamera(*this); }

void Waypoint::OnTriggerEnter2D(engine::Collider2D& other) {
    if (other.gameObject()->tag != CameraMovement::CameraTag) return;
    if (!target) target = engine::GameObject::Find(LevelEnding::GoalPointName);
    // Without a camera movement the orders are dropped, yet the waypoint is still used up below.
    if (CameraMovement* camera = cameraMovement.Get()) {
        if (target) camera->MoveTo(target->transform()->position());
        // A flag left false keeps the camera's current value: with only setSpeed true and speed 2,
        // the delay, z and roll stay as they were.
        if (setSpeed) camera->SetSpeed(speed);
        if (setStartDelay) camera->SetStartDelay(startDelay);
        if (setCameraZ) camera->SetCameraZ(cameraZ);
        if (setRoll) camera->SetRoll(roll);
    }
    gameObject()->SetActive(false);
}

void Waypoint::Fields(engine::FieldVisitor& f) {
    f("target", target);
    f("setSpeed", setSpeed);
    f("setStartDelay", setStartDelay);
    f("setCameraZ", setCameraZ);
    f("setRoll", setRoll);
    f("speed", speed);
    f("startDelay", startDelay);
    f("cameraZ", cameraZ);
    f("roll", roll);
    f("cameraMovement", cameraMovement);
}

}  // namespace game
