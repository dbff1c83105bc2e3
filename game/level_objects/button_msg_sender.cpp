/*
 * Turns a press into a sound and then a SwitchPressed broadcast that carries the sender, whose
 * buttonId receivers can read; both managers are looked up per call, and a missing one skips only
 * its own step.
 */
#include "game/level_objects/button_msg_sender.hpp"

#include "engine/core/field_visitor.hpp"
#include "engine/core/registry.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/notifications_key_provider.hpp"

namespace game {

AMBRIX_COMPONENT(ButtonMsgSender);

void ButtonMsgSender::Fields(engine::FieldVisitor& f) { f("buttonId", buttonId); }

void ButtonMsgSender::Send(const std::shared_ptr<engine::AudioClip>& sound) {
    if (buttonId < 1) return;
    if (AudioManager* audio = GameManager::GetAudioManager()) audio->PlaySound(sound);
    if (NotificationManager* hub = GameManager::GetNotificationManager())
        hub->Broadcast(NotificationsKeyProvider::SwitchPressed, this);
}

}  // namespace game
