/*
 * Declares the script behind the game's analytics. Its handlers share one shape, a void method
 * taking a component pointer, which is also the shape ReplayManager binds with
 * NotificationAction::Of, so they can be registered with the notification hub in the same way. The
 * start event stands apart: its sender and its flag are both static, so neither depends on a
 * particular instance.
 */
#pragma once
// Gameplay events to the analytics service: one start event per run with the app version, and one custom event
// for each of 23 notifications, four of them with parameters.
#include <string_view>

#include "engine/core/script.hpp"

namespace game {

class AnalyticsManager : public engine::Script {
public:
    // One flag for the whole process, false at launch and shared by all instances, so a component
    // created again later sees the value an earlier one left.
    static inline bool startEventSent = false;

    static constexpr std::string_view AppStartEvent = "app_start";
    static constexpr std::string_view VersionParam = "version";
    static constexpr std::string_view LevelStartEvent = "level_start";
    static constexpr std::string_view LevelNameParam = "level_name";
    static constexpr std::string_view LevelCompleteEvent = "level_complete";
    static constexpr std::string_view DeathsParam = "deaths";
    static constexpr std::string_view CollectedParam = "stars_collected";
    static constexpr std::string_view LevelQuitEvent = "level_quit";
    static constexpr std::string_view LevelFinishedParam = "level_finished";
    static constexpr std::string_view LevelSelectEvent = "level_select";
    static constexpr std::string_view GameCompletedEvent = "game_completed";
    static constexpr std::string_view TotalDeathsParam = "total_deaths";

    void Awake() override;
    void Start() override;
    // Being static, it can run without an instance and can reach only static state such as
    // startEventSent.
    static void SendStartEvent();

    // The argument is the component given to the broadcast, as when AudioManager::Announce passes
    // itself.
    void OnPlayStarted(engine::Component*);
    void OnLevelCompleted(engine::Component*);
    void OnLevelLeft(engine::Component*);
    void OnLevelChosen(engine::Component*);
    void OnAudioPaused(engine::Component*);
    void OnAudioResumed(engine::Component*);
    void OnReplayOpened(engine::Component*);
    void OnDeaths20InLevel(engine::Component*);
    void OnDeaths50InLevel(engine::Component*);
    void OnTotalDeaths5000(engine::Component*);
    void OnLevel20Completed(engine::Component*);
    void OnLevel40Completed(engine::Component*);
    void OnGameCompleted(engine::Component*);
    void OnAllStarsLevels30(engine::Component*);
    void OnPerfectLevels30(engine::Component*);
    void OnNoDeathLevels30(engine::Component*);
    void OnAllStarsLevels60(engine::Component*);
    void OnPerfectLevels60(engine::Component*);
    void OnKillerType2Deaths30(engine::Component*);
    void OnOutOfViewDeaths30(engine::Component*);
    void OnKillerType0Deaths30(engine::Component*);
    void OnKillerType1Deaths30(engine::Component*);
    void OnLanguageChanged(engine::Component*);
};

}  // namespace game
