#pragma once
// A trigger area acting once on the main camera: the first entry of the camera's collider re-targets it (to
// the goal point when no target is set), applies the chosen settings and deactivates the waypoint.
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/script.hpp"
#include "game/level_objects/camera_movement.hpp"

namespace engine {
class FieldVisitor;
}

namespace game {

class Waypoint : public engine::Script {
public:
    engine::Ref<engine::GameObject> target;  // unset, the goal point, looked up at the entry
    bool setSpeed = false;
    bool setStartDelay = false;
    bool setCameraZ = false;
    bool setRoll = false;
    float speed = 1.0f;       // units per second
    float startDelay = 0.0f;  // seconds
    float cameraZ = 1.0f;
    float roll = 0.0f;        // degrees
    engine::Ref<CameraMovement> cameraMovement;  // the main camera's, taken at start

    void Start() override;
    // Without a target it still applies its settings and deactivates.
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    void Fields(engine::FieldVisitor& f);
};

}  // namespace game
