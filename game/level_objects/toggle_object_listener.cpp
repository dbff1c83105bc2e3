/*
 * Stands between the hub and a receiver that may be inactive: messages pass to the target
 * unchanged. The target's existence is tested when a press arrives, so a relay that lost its
 * target lingers until the next press.
 */
#include "game/level_objects/toggle_object_listener.hpp"

#include "engine/core/field_visitor.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/registry.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/notifications_key_provider.hpp"
#include "game/level_objects/push_button_listener.hpp"

namespace game {

AMBRIX_COMPONENT(ToggleObjectListener);

using Action = NotificationManager::NotificationAction;

void ToggleObjectListener::RegisterListener() {
    // Without a hub nothing is subscribed and nothing is logged.
    if (NotificationManager* hub = GameManager::GetNotificationManager())
        hub->AddListener(NotificationsKeyProvider::SwitchPressed, Action::Of(this, &ToggleObjectListener::OnButtonMessage));
}

void ToggleObjectListener::OnButtonMessage(engine::Component* sender) {
    if (!target) {
        // Built from the same object and method as in RegisterListener, so that it denotes the
        // same subscription.
        if (NotificationManager* hub = GameManager::GetNotificationManager())
            hub->RemoveListener(NotificationsKeyProvider::SwitchPressed,
                                Action::Of(this, &ToggleObjectListener::OnButtonMessage));
        // Takes the whole object, which was created just to carry this relay.
        engine::Object::Destroy(gameObject());
        return;
    }
    target->OnButtonMessage(sender);
}

void ToggleObjectListener::Fields(engine::FieldVisitor& f) { f("target", target); }

}  // namespace game
