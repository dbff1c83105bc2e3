/*
 * Receives switch presses from the hub and passes on those of its own channel. Start subscribes,
 * OnButtonMessage filters by id, and the virtual OnButtonPressed does the work.
 */
#include "game/level_objects/push_button_listener.hpp"

#include "engine/core/debug.hpp"
#include "engine/core/field_visitor.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/registry.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/notifications_key_provider.hpp"
#include "game/level_objects/button_msg_sender.hpp"

namespace game {

AMBRIX_COMPONENT(PushButtonListener);

void PushButtonListener::Start() { RegisterListener(); }

void PushButtonListener::RegisterListener() {
    if (buttonId < 1) return;
    if (NotificationManager* hub = GameManager::GetNotificationManager())
        hub->AddListener(NotificationsKeyProvider::SwitchPressed,
                         NotificationManager::NotificationAction::Of(this, &PushButtonListener::OnButtonMessage));
}

void PushButtonListener::OnButtonMessage(engine::Component* sender) {
    // The cast gives null for a null sender or another component type, and the press is then
    // dropped.
    auto* button = dynamic_cast<ButtonMsgSender*>(sender);
    // The notification is shared by the channels, so the ids must match.
    if (button && button->buttonId == buttonId) OnButtonPressed();
}

void PushButtonListener::OnButtonPressed() { engine::Debug::Log(std::string(PressLogText) + gameObject()->name); }

// Outside toggle mode, a receiver that starts off gets SwitchOn and one that starts on gets
// SwitchOff, at each press.
std::string_view PushButtonListener::PressTrigger(bool toggleMode, bool startsOff) {
    if (toggleMode) return SwitchToggleTrigger;
    return startsOff ? SwitchOnTrigger : SwitchOffTrigger;
}

void PushButtonListener::Fields(engine::FieldVisitor& f) { f("buttonId", buttonId); }

}  // namespace game
