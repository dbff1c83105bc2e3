#pragma once
// A trigger area that sends the main camera toward its target every time the camera's collider enters it.
#include <string_view>

#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/script.hpp"
#include "game/level_objects/camera_movement.hpp"

namespace engine {
class FieldVisitor;
}

namespace game {

class Checkpoint : public engine::Script {
public:
    static constexpr std::string_view EnteredLogText = "Checkpoint entered by a collider tagged ";
    static constexpr std::string_view MissingTargetText = "Checkpoint without a target, the camera goes on: ";

    engine::Ref<engine::GameObject> target;
    engine::Ref<CameraMovement> cameraMovement;  // the main camera's, taken at start

    void Start() override;
    // Logs every entry with the entering collider's tag.
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    void Fields(engine::FieldVisitor& f);
};

}  // namespace game
