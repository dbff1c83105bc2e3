/*
 * Both trigger callbacks lead to one routine, which lets through the player's tag once, hides the
 * star, and then reports to the hub and the audio manager.
 */
#include "game/level_objects/star.hpp"

#include "engine/core/debug.hpp"
#include "engine/core/field_visitor.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/registry.hpp"
#include "engine/physics/collider2d.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/notifications_key_provider.hpp"
#include "game/hero/fly_logic.hpp"

namespace game {

AMBRIX_COMPONENT(Star);

void Star::OnTriggerEnter2D(engine::Collider2D& other) { Collect(other); }

void Star::OnTriggerStay2D(engine::Collider2D& other) { Collect(other); }

void Star::Collect(engine::Collider2D& other) {
    if (other.gameObject()->tag != FlyLogic::PlayerTag || collected) return;
    // Set before the broadcast, so a further callback, even one raised while the listeners run,
    // returns at the test above.
    collected = true;
    gameObject()->SetActive(false);
    NotificationManager* hub = GameManager::GetNotificationManager();
    // The star is already hidden and flagged here, so without a hub it goes silently and gets no
    // second try.
    if (!hub) {
        engine::Debug::LogError("No hub object: the star is not counted, " + ToString());
        return;
    }
    hub->Broadcast(NotificationsKeyProvider::StarCollected, this);
    if (AudioManager* audio = GameManager::GetAudioManager()) audio->PlaySound(sound);
}

void Star::Fields(engine::FieldVisitor& f) { f("sound", sound); }

}  // namespace game
