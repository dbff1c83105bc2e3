#pragma once
// The main camera's travel through a level: from PlayStarted on it moves in a straight line in the x-y plane
// toward its target at a constant speed, steps its depth toward cameraZ every frame and turns its roll toward
// targetRoll as it nears the target. It never stops at the target; checkpoints and waypoints re-target it.
#include <string_view>

#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/script.hpp"
#include "engine/core/vector3.hpp"

namespace engine {
class FieldVisitor;
}

namespace game {

class CameraMovement : public engine::Script {
public:
    // The tag of the collider that travels with the camera, which checkpoints and waypoints look for.
    static constexpr std::string_view CameraTag = "CameraArea";
    static constexpr std::string_view MissingTargetText = "The camera has no target and stays put: ";
    static constexpr std::string_view MissingCameraText = "No main camera with a CameraMovement for ";

    float speed = 2.0f;  // units per second along direction
    engine::Ref<engine::GameObject> target;  // the first target; unset, the goal point
    engine::Vector3 targetPosition;  // (target x, target y, cameraZ when targeted)
    engine::Vector3 direction;       // unit vector in the x-y plane toward the target, fixed at targeting
    float startDelay = 0;   // seconds to wait before moving, counting down
    float targetRoll = 0;   // degrees, reached at the target
    float cameraZ = 0;      // the depth the camera keeps; its own z at start
    float zStep = 0.2f;     // depth change per frame toward cameraZ, and the snapping distance
    float currentRoll = 0;  // degrees, last applied
    float travelDistance = 0;  // from the camera to targetPosition at the last MoveTo; 0 before the first
    float startRoll = 0;       // degrees, at the start of the current roll change
    bool moving = false;       // set by PlayStarted
    engine::Ref<engine::Transform> cameraTransform;

    // Without a target it logs the error and keeps still until a checkpoint or waypoint re-targets it.
    void Start() override;
    void Update() override;
    // Re-targets to p's x and y; speed, delay and roll stay.
    void MoveTo(engine::Vector3 p);
    void SetSpeed(float value) { speed = value; }
    void SetStartDelay(float value) { startDelay = value; }
    void SetCameraZ(float value) { cameraZ = value; }
    // Starts a roll change from the old target roll, wrapped into (-360, 360), toward value.
    void SetRoll(float value);
    void KeepZ();
    void OnPlayStarted(engine::Component* sender);
    void OnLevelCompleted(engine::Component* sender);

    // The main camera's, or null with the error logged for the component that wanted it.
    static CameraMovement* OfMainCamera(const engine::Component& user);

    void Fields(engine::FieldVisitor& f);
    static void Methods(engine::MethodTable<CameraMovement>& m) {
        m("SetSpeed", &CameraMovement::SetSpeed);
        m("SetStartDelay", &CameraMovement::SetStartDelay);
        m("SetCameraZ", &CameraMovement::SetCameraZ);
        m("SetRoll", &CameraMovement::SetRoll);
        m("KeepZ", &CameraMovement::KeepZ);
    }
};

}  // namespace game
