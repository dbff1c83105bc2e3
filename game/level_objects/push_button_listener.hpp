#pragma once
// Base of the switch receivers: at start it subscribes to SwitchPressed when wired (channel id 1 or above),
// and a press of a sender with its id calls the one press handler, which subclasses override.
#include <string_view>

#include "engine/core/script.hpp"

namespace engine {
class FieldVisitor;
}

namespace game {

class PushButtonListener : public engine::Script {
public:
    // Animator triggers of the receivers that animate (shared with the blowers).
    static constexpr std::string_view SwitchOffTrigger = "SwitchOff";
    static constexpr std::string_view SwitchOnTrigger = "SwitchOn";
    static constexpr std::string_view SwitchToggleTrigger = "SwitchToggle";
    static constexpr std::string_view PressLogText = "Switch pressed: ";

    // The channel: below 1 the receiver never subscribes.
    int buttonId = 0;

    void Start() override;
    void RegisterListener();
    // The SwitchPressed handler. A sender that is not a switch sender is ignored.
    void OnButtonMessage(engine::Component* sender);
    // Writes the press log line.
    virtual void OnButtonPressed();

    void Fields(engine::FieldVisitor& f);

protected:
    // The trigger a press fires: the toggle in toggle mode, else the one that leaves the starting state.
    static std::string_view PressTrigger(bool toggleMode, bool startsOff);
};

}  // namespace game
