#pragma once
// A switch receiver that fires its Animator's switch triggers: in toggle mode every press fires the toggle
// trigger; otherwise every press fires the one trigger that leaves its starting state (on when it starts off,
// off when it starts on), so no press switches it back.
#include "engine/core/ref.hpp"
#include "game/level_objects/push_button_listener.hpp"

namespace engine {
class Animator;
}

namespace game {

class ToggleAnimationOnButton : public PushButtonListener {
public:
    static constexpr std::string_view MissingAnimatorText = "Switch receiver without an Animator: ";
    static constexpr std::string_view MissingToggleTriggerText = "Animator without the switch toggle trigger: ";
    static constexpr std::string_view MissingOnOffTriggersText = "Animator without the switch on or off trigger: ";

    bool startsOff = false;  // fires the off trigger at start
    bool toggleMode = true;
    engine::Ref<engine::Animator> animator;  // its own, taken at start

    // Without an Animator it logs the error and never subscribes.
    void Start() override;
    // Reports the switch triggers the Animator's parameters lack; nothing without an Animator.
    void ValidateTriggers();
    void OnButtonPressed() override;

    void Fields(engine::FieldVisitor& f);
    static void Methods(engine::MethodTable<ToggleAnimationOnButton>& m) {
        m("ValidateTriggers", &ToggleAnimationOnButton::ValidateTriggers);
    }
};

}  // namespace game
