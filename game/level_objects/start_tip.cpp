/*
 * Waits a short delay, checks the saved entry, announces the tip and then listens for the game
 * resuming, which writes the entry. The entry is what links one run of the game to the next.
 */
#include "game/level_objects/start_tip.hpp"

#include <string>

#include "engine/core/debug.hpp"
#include "engine/core/field_visitor.hpp"
#include "engine/core/registry.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/notifications_key_provider.hpp"

namespace game {

AMBRIX_COMPONENT(StartTip);

using Keys = NotificationsKeyProvider;

// The text is the name under which Methods lists the function, so a rename has to change both.
void StartTip::Start() { Invoke("ShowIfFirstTime", delay); }

void StartTip::ShowIfFirstTime() {
    if (engine::PlayerPrefs::GetInt(std::string(StartTipShownKey), 0) != 0) return;
    NotificationManager* hub = GameManager::GetNotificationManager();
    if (!hub) {
        engine::Debug::LogError("No hub object: the start tip cannot show, " + ToString());
        return;
    }
    hub->Broadcast(Keys::StartTipShown, this);
    // Subscribed after the announcement, so a resume announced earlier does not count the tip as
    // seen.
    hub->AddListener(Keys::GameResumed, NotificationManager::NotificationAction::Of(this, &StartTip::MarkSeen));
}

// The entry is written only now: a player who leaves while the tip is up sees it again next time.
void StartTip::MarkSeen(engine::Component*) {
    engine::PlayerPrefs::SetInt(std::string(StartTipShownKey), 1);
    engine::PlayerPrefs::Save();
}

void StartTip::Fields(engine::FieldVisitor& f) { f("delay", delay); }

void StartTip::Methods(engine::MethodTable<StartTip>& m) { m("ShowIfFirstTime", &StartTip::ShowIfFirstTime); }

}  // namespace game
