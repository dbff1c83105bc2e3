/*
 * Uses one saved entry per tip id as the memory of what was shown: the trigger tests it, sets it
 * and broadcasts the tip, while waking may clear it first. Tips with the same id therefore silence
 * each other.
 */
#include "game/level_objects/tip.hpp"

#include "engine/core/debug.hpp"
#include "engine/core/field_visitor.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/registry.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/notifications_key_provider.hpp"
#include "game/hero/fly_logic.hpp"

namespace game {

AMBRIX_COMPONENT(Tip);

using engine::PlayerPrefs;

void Tip::Awake() { ResetIfRequested(); }

void Tip::OnTriggerEnter2D(engine::Collider2D& other) {
    if (other.gameObject()->tag != FlyLogic::PlayerTag || WasShown()) return;
    // Saved before the hub is looked up, so the tip counts as shown even if there is no hub to
    // pass it on.
    PlayerPrefs::SetInt(Key(), 1);
    PlayerPrefs::Save();
    if (NotificationManager* hub = GameManager::GetNotificationManager())
        hub->Broadcast(NotificationsKeyProvider::TipShown, this);
    else
        engine::Debug::LogError("No hub object: the tip cannot show, " + ToString());
}

// With tipId 7 the key is "tip_shown_7"; an absent entry reads as 0, not shown.
bool Tip::WasShown() const { return PlayerPrefs::GetInt(Key(), 0) != 0; }

void Tip::ResetIfRequested() {
    if (!resetSeen) return;
    PlayerPrefs::SetInt(Key(), 0);
    PlayerPrefs::Save();
}

void Tip::Fields(engine::FieldVisitor& f) {
    f("tipId", tipId);
    f("text", text);
    f("resetSeen", resetSeen);
}

}  // namespace game
