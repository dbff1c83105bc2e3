/*
 * Start fixes the depth and the first heading and subscribes to the hub; the flag set by
 * PlayStarted then lets Update work. A working frame corrects the depth first, then waits out the
 * delay, then travels and rolls. MoveTo re-aims the camera at any time by resetting the heading
 * together with the distance that the roll is measured against.
 */
#include "game/level_objects/camera_movement.hpp"

#include <cmath>
#include <string>

#include "engine/core/debug.hpp"
#include "engine/core/field_visitor.hpp"
#include "engine/core/mathf.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/camera.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/notifications_key_provider.hpp"
#include "game/hero/level_ending.hpp"

namespace game {

AMBRIX_COMPONENT(CameraMovement);

namespace {
// The z difference is dropped so that travel leaves the depth to KeepZ.
engine::Vector3 FlatDirection(engine::Vector3 from, engine::Vector3 to) {
    return engine::Vector3(to.x - from.x, to.y - from.y, 0).normalized();
}
}  // namespace

void CameraMovement::Start() {
    cameraTransform = transform();
    engine::Vector3 at = cameraTransform->position();
    cameraZ = at.z;
    if (!target) target = engine::GameObject::Find(LevelEnding::GoalPointName);
    if (target) {
        engine::Vector3 goal = target->transform()->position();
        targetPosition = engine::Vector3(goal.x, goal.y, cameraZ);
        direction = FlatDirection(at, goal);
    } else {
        engine::Debug::LogError(std::string(MissingTargetText) + ToString());
        targetPosition = at;
    }
    NotificationManager* hub = GameManager::GetNotificationManager();
    if (!hub) {
        engine::Debug::LogError("No hub object: the camera never starts moving, " + ToString());
        return;
    }
    using Action = NotificationManager::NotificationAction;
    hub->AddListener(NotificationsKeyProvider::PlayStarted, Action::Of(this, &CameraMovement::OnPlayStarted));
    hub->AddListener(NotificationsKeyProvider::LevelCompleted, Action::Of(this, &CameraMovement::OnLevelCompleted));
}

void CameraMovement::Update() {
    if (!moving) return;
    KeepZ();
    float dt = engine::Time::deltaTime;
    // The depth is already corrected during the delay. The frame that uses up the delay still
    // returns, so travel begins on the next one.
    if (startDelay > 0) {
        startDelay -= dt;
        return;
    }
    engine::Vector3 at = cameraTransform->position() + direction * (speed * dt);
    cameraTransform->SetPosition(at);
    float remaining = engine::Vector3::Distance(at, targetPosition);
    if (currentRoll == targetRoll) return;
    // With startRoll 0, targetRoll 90, travelDistance 10 and remaining 4, the factor is 0.6 and
    // the roll 54 degrees. While travelDistance is 0 there is nothing to divide by, and the roll
    // stays at startRoll.
    float factor = travelDistance > 0 ? engine::Mathf::Clamp01(1 - remaining / travelDistance) : 0;
    currentRoll = startRoll + (targetRoll - startRoll) * factor;
    cameraTransform->SetLocalEulerAngles(engine::Vector3(0, 0, currentRoll));
}

void CameraMovement::MoveTo(engine::Vector3 p) {
    engine::Vector3 at = transform()->position();
    targetPosition = engine::Vector3(p.x, p.y, cameraZ);
    travelDistance = engine::Vector3::Distance(at, targetPosition);
    direction = FlatDirection(at, p);
}

void CameraMovement::SetRoll(float value) {
    // The old target must be read before the next line overwrites it. fmod keeps the sign: 450
    // becomes 90 and -450 becomes -90.
    currentRoll = startRoll = std::fmod(targetRoll, 360.0f);
    targetRoll = value;
}

void CameraMovement::KeepZ() {
    engine::Vector3 at = transform()->position();
    if (at.z == cameraZ) return;
    float z = at.z <= cameraZ ? at.z + zStep : at.z - zStep;
    // Snapping keeps z from swinging around cameraZ: with cameraZ -10 and zStep 0.2, a z of -10.5
    // goes to -10.3, and the next step, -10.1, is near enough to become -10.
    if (std::abs(z - cameraZ) < zStep) z = cameraZ;
    transform()->SetPosition(engine::Vector3(at.x, at.y, z));
}

void CameraMovement::OnPlayStarted(engine::Component*) { moving = true; }

// Only enables the component again; moving keeps its value, so Update still does nothing if play
// has not started.
void CameraMovement::OnLevelCompleted(engine::Component*) { SetEnabled(true); }

CameraMovement* CameraMovement::OfMainCamera(const engine::Component& user) {
    engine::Camera* camera = engine::Camera::main();
    CameraMovement* movement = camera ? camera->GetComponent<CameraMovement>() : nullptr;
    if (!movement) engine::Debug::LogError(std::string(MissingCameraText) + user.ToString());
    return movement;
}

void CameraMovement::Fields(engine::FieldVisitor& f) {
    f("speed", speed);
    f("target", target);
    f("targetPosition", targetPosition);
    f("direction", direction);
    f("startDelay", startDelay);
    f("targetRoll", targetRoll);
    f("cameraZ", cameraZ);
    f("zStep", zStep);
    f("currentRoll", currentRoll);
    f("travelDistance", travelDistance);
    f("startRoll", startRoll);
    f("moving", moving);
    f("cameraTransform", cameraTransform);
}

}  // namespace game
