/*
 * Turns switch presses into Animator triggers. Start takes the Animator, subscribes, reports
 * missing triggers and, if asked, switches the Animator off; from then on a press fires one
 * trigger picked from toggleMode and startsOff.
 */
#include "game/level_objects/toggle_animation_on_button.hpp"

#include <string>

#include "engine/anim/animator.hpp"
#include "engine/core/debug.hpp"
#include "engine/core/field_visitor.hpp"
#include "engine/core/registry.hpp"

namespace game {

AMBRIX_COMPONENT(ToggleAnimationOnButton);

namespace {

bool HasParameter(const engine::Animator& animator, std::string_view name) {
    for (const auto& p : animator.parameters())
        if (p.name == name) return true;
    return false;
}

}  // namespace

void ToggleAnimationOnButton::Start() {
    animator = GetComponent<engine::Animator>();
    if (!animator) {
        engine::Debug::LogError(std::string(MissingAnimatorText) + ToString());
        return;
    }
    RegisterListener();
    ValidateTriggers();
    // Otherwise nothing is fired and the Animator stays in its default state, which then stands
    // for on.
    if (startsOff) animator->SetTrigger(SwitchOffTrigger);
}

// By name alone, whatever the parameter's type: a trigger that is missing is still fired by name.
void ToggleAnimationOnButton::ValidateTriggers() {
    if (!animator) return;
    // The toggle trigger matters in toggle mode alone, and its lack is an error. The on and off
    // pair is checked in both modes, and its lack is a plain log entry.
    if (toggleMode && !HasParameter(*animator, SwitchToggleTrigger))
        engine::Debug::LogError(std::string(MissingToggleTriggerText) + ToString());
    if (!HasParameter(*animator, SwitchOnTrigger) || !HasParameter(*animator, SwitchOffTrigger))
        engine::Debug::Log(std::string(MissingOnOffTriggersText) + ToString());
}

void ToggleAnimationOnButton::OnButtonPressed() {
    // The base handler runs even when there is no Animator to trigger.
    PushButtonListener::OnButtonPressed();
    if (animator) animator->SetTrigger(PressTrigger(toggleMode, startsOff));
}

void ToggleAnimationOnButton::Fields(engine::FieldVisitor& f) {
    PushButtonListener::Fields(f);
    f("startsOff", startsOff);
    f("toggleMode", toggleMode);
    f("animator", animator);
}

}  // namespace game
