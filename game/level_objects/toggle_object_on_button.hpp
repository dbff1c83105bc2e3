#pragma once
// A switch receiver whose object alternates between active and inactive at each press of its channel. An
// inactive object hears nothing, so a hidden relay object at the scene root listens for it.
#include <string_view>

#include "engine/core/ref.hpp"
#include "game/level_objects/push_button_listener.hpp"

namespace game {

class ToggleObjectOnButton : public PushButtonListener {
public:
    static constexpr std::string_view ToggleRelaySuffix = " (switch relay)";

    bool startsOff = false;  // inactive right after start
    engine::Ref<engine::GameObject> relayObject;  // made at start

    // Makes the relay (which subscribes in its place), then shows or hides its object.
    void Start() override;
    // Flips its object's own active flag.
    void OnButtonPressed() override;

    void Fields(engine::FieldVisitor& f);
};

}  // namespace game
