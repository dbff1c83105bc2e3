/*
 * Translates game notifications into analytics events. A constant table pairs each notification
 * with a handler, and Start subscribes the whole table to the hub. Handlers choose the event name,
 * and some add parameters read at that moment from the scene loader, the scene manager or the
 * saved preferences; the Send helpers then pass the event on. The start event takes another path:
 * Awake sends it, so it needs no hub and comes before the subscriptions.
 */
#include "game/services/analytics_manager.hpp"

#include <string>

#include "engine/core/debug.hpp"
#include "engine/core/registry.hpp"
#include "engine/kits/analytics.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/scene/scene_loader.hpp"
#include "game/core/bundle_version_bindings.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/notifications_key_provider.hpp"

namespace game {

AMBRIX_COMPONENT(AnalyticsManager);

using Keys = NotificationsKeyProvider;
using engine::Analytics;
using engine::AnalyticsParameters;

namespace {

using Handler = void (AnalyticsManager::*)(engine::Component*);

// One row of the table below. A new notification needs a row and a handler of this signature;
// Start picks it up without a change.
struct Subscription {
    std::string_view notification;
    Handler handler;
};

// In subscription order.
constexpr Subscription kSubscriptions[] = {
    {Keys::PlayStarted, &AnalyticsManager::OnPlayStarted},
    {Keys::LevelCompleted, &AnalyticsManager::OnLevelCompleted},
    {Keys::LevelQuit, &AnalyticsManager::OnLevelLeft},
    {Keys::LevelSelected, &AnalyticsManager::OnLevelChosen},
    {Keys::AudioSilenced, &AnalyticsManager::OnAudioPaused},
    {Keys::AudioRestored, &AnalyticsManager::OnAudioResumed},
    {Keys::ReplayShared, &AnalyticsManager::OnReplayOpened},
    {Keys::Deaths20InLevel, &AnalyticsManager::OnDeaths20InLevel},
    {Keys::Deaths50InLevel, &AnalyticsManager::OnDeaths50InLevel},
    {Keys::TotalDeaths5000, &AnalyticsManager::OnTotalDeaths5000},
    {Keys::Level20Completed, &AnalyticsManager::OnLevel20Completed},
    {Keys::Level40Completed, &AnalyticsManager::OnLevel40Completed},
    {Keys::LastLevelCompleted, &AnalyticsManager::OnGameCompleted},
    {Keys::AllStarsLevels30, &AnalyticsManager::OnAllStarsLevels30},
    {Keys::PerfectLevels30, &AnalyticsManager::OnPerfectLevels30},
    {Keys::NoDeathLevels30, &AnalyticsManager::OnNoDeathLevels30},
    {Keys::AllStarsLevels60, &AnalyticsManager::OnAllStarsLevels60},
    {Keys::PerfectLevels60, &AnalyticsManager::OnPerfectLevels60},
    {Keys::KillerType2Deaths30, &AnalyticsManager::OnKillerType2Deaths30},
    {Keys::OutOfViewDeaths30, &AnalyticsManager::OnOutOfViewDeaths30},
    {Keys::KillerType0Deaths30, &AnalyticsManager::OnKillerType0Deaths30},
    {Keys::KillerType1Deaths30, &AnalyticsManager::OnKillerType1Deaths30},
    {Keys::LanguageChanged, &AnalyticsManager::OnLanguageChanged},
};

void Send(std::string_view name) { Analytics::CustomEvent(std::string(name)); }

// The parameters are taken by value and moved on, so the lists the handlers build in place are not
// copied again.
void Send(std::string_view name, AnalyticsParameters parameters) { Analytics::CustomEvent(std::string(name), std::move(parameters)); }

// A notification whose text is "Foo" gives "FooEvent". The result is a temporary that Send
// receives as a view; it lives until that call ends, and Send makes its own string from it.
std::string Event(std::string_view notification) { return std::string(notification) + "Event"; }

}  // namespace

void AnalyticsManager::Awake() { SendStartEvent(); }

void AnalyticsManager::Start() {
    NotificationManager* hub = GameManager::GetNotificationManager();
    // Without a hub the manager stays silent after its start event, and no error is logged.
    if (!hub) return;
    for (const Subscription& s : kSubscriptions)
        hub->AddListener(s.notification, NotificationManager::NotificationAction::Of(this, s.handler));
}

void AnalyticsManager::SendStartEvent() {
    // Makes a repeated call harmless: the flag is raised before the event goes out, and later
    // calls return here.
    if (startEventSent) return;
    engine::Debug::Log("Analytics: sending the start event");
    startEventSent = true;
    Send(AppStartEvent, {{std::string(VersionParam), BundleVersionBindings::GetBundleVersion()}});
}

void AnalyticsManager::OnPlayStarted(engine::Component*) {
    Send(LevelStartEvent, {{std::string(LevelNameParam), engine::SceneLoader::loadedLevelName()}});
}

// Without a scene manager the event still goes out with 0 deaths and 0 collected, so zeros in the
// data can also mean that the manager was absent.
void AnalyticsManager::OnLevelCompleted(engine::Component*) {
    SceneManager* scenes = GameManager::GetSceneManager();
    Send(LevelCompleteEvent, {{std::string(LevelNameParam), engine::SceneLoader::loadedLevelName()},
                              {std::string(DeathsParam), int32_t(scenes ? scenes->deaths : 0)},
                              {std::string(CollectedParam), int32_t(scenes ? scenes->collected : 0)}});
}

// Reports true when no level is in progress. Leaving in mid-level gives false, leaving after the
// end gives true, and a missing scene manager also gives true.
void AnalyticsManager::OnLevelLeft(engine::Component*) {
    SceneManager* scenes = GameManager::GetSceneManager();
    Send(LevelQuitEvent, {{std::string(LevelFinishedParam), !(scenes && scenes->levelInProgress)}});
}

// Reads the total from the saved preferences rather than from a scene manager, so it works without
// one. A saved 412 is sent as 412, and an absent entry as 0.
void AnalyticsManager::OnGameCompleted(engine::Component*) {
    std::string key(SceneManager::TotalDeathsKey);
    int32_t total = engine::PlayerPrefs::HasKey(key) ? engine::PlayerPrefs::GetInt(key) : 0;
    Send(GameCompletedEvent, {{std::string(TotalDeathsParam), total}});
}

// Carries no parameters, so the event does not tell which level was chosen.
void AnalyticsManager::OnLevelChosen(engine::Component*) { Send(LevelSelectEvent); }
// These three events are named with the text of their notification's name.
void AnalyticsManager::OnAudioPaused(engine::Component*) { Send(Keys::AudioSilenced); }
void AnalyticsManager::OnAudioResumed(engine::Component*) { Send(Keys::AudioRestored); }
void AnalyticsManager::OnReplayOpened(engine::Component*) { Send(Keys::ReplayShared); }
// From here on the event name is the notification's text with the suffix added, so changing that
// text also renames the event in the collected data. These handlers count nothing themselves:
// whoever broadcasts the notification decides when a threshold is reached.
void AnalyticsManager::OnDeaths20InLevel(engine::Component*) { Send(Event(Keys::Deaths20InLevel)); }
void AnalyticsManager::OnDeaths50InLevel(engine::Component*) { Send(Event(Keys::Deaths50InLevel)); }
void AnalyticsManager::OnTotalDeaths5000(engine::Component*) { Send(Event(Keys::TotalDeaths5000)); }
void AnalyticsManager::OnLevel20Completed(engine::Component*) { Send(Event(Keys::Level20Completed)); }
void AnalyticsManager::OnLevel40Completed(engine::Component*) { Send(Event(Keys::Level40Completed)); }
void AnalyticsManager::OnAllStarsLevels30(engine::Component*) { Send(Event(Keys::AllStarsLevels30)); }
void AnalyticsManager::OnPerfectLevels30(engine::Component*) { Send(Event(Keys::PerfectLevels30)); }
void AnalyticsManager::OnNoDeathLevels30(engine::Component*) { Send(Event(Keys::NoDeathLevels30)); }
void AnalyticsManager::OnAllStarsLevels60(engine::Component*) { Send(Event(Keys::AllStarsLevels60)); }
void AnalyticsManager::OnPerfectLevels60(engine::Component*) { Send(Event(Keys::PerfectLevels60)); }
void AnalyticsManager::OnKillerType2Deaths30(engine::Component*) { Send(Event(Keys::KillerType2Deaths30)); }
void AnalyticsManager::OnOutOfViewDeaths30(engine::Component*) { Send(Event(Keys::OutOfViewDeaths30)); }
void AnalyticsManager::OnKillerType0Deaths30(engine::Component*) { Send(Event(Keys::KillerType0Deaths30)); }
void AnalyticsManager::OnKillerType1Deaths30(engine::Component*) { Send(Event(Keys::KillerType1Deaths30)); }
// Tells that the language changed, but not to which one.
void AnalyticsManager::OnLanguageChanged(engine::Component*) { Send(Event(Keys::LanguageChanged)); }

}  // namespace game
