#pragma once
// The state of the current level visit and the player's progress records: loads scenes (through the loading
// scene when asked), learns from each scene's marker which scene runs, counts stars and deaths, and writes the
// records when a completed level's result opens.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/coroutine.hpp"
#include "engine/core/script.hpp"

namespace game {

class Scene;

class SceneManager : public engine::Script {
public:
    static constexpr std::string_view MenuSceneName = "Menu";
    static constexpr std::string_view LoadingSceneName = "Loading";
    // Level n is played in the scene named LevelScenePrefix followed by n in decimal.
    static constexpr std::string_view LevelScenePrefix = "Level";
    // Every character of this class is removed from a scene name to leave its level number.
    static constexpr std::string_view LevelNumberPattern = "[^0-9]";
    static constexpr std::string_view LeaderboardId = "ambrix.leaderboard.total_deaths";

    static constexpr std::string_view BestCollectedKeyPrefix = "best_collected_";
    static constexpr std::string_view FewestDeathsKeyPrefix = "fewest_deaths_";
    static constexpr std::string_view AllStarsFlagPrefix = "all_stars_";
    static constexpr std::string_view NoDeathFlagPrefix = "no_death_";
    static constexpr std::string_view PerfectFlagPrefix = "perfect_";
    static constexpr std::string_view AllStarsLevelCountKey = "all_stars_levels";
    static constexpr std::string_view NoDeathLevelCountKey = "no_death_levels";
    static constexpr std::string_view PerfectLevelCountKey = "perfect_levels";
    static constexpr std::string_view GameCompletionKey = "game_completion";
    static constexpr std::string_view LeaderboardReportedKey = "leaderboard_reported";
    static constexpr std::string_view TotalDeathsKey = "total_deaths";
    static constexpr int NoFewestDeaths = 99999;

    std::optional<std::string> levelName;
    int collected = 0;
    int deaths = 0;
    bool returnToMap = false;
    bool levelInProgress = false;
    std::optional<std::string> lastLevelName;

    void Start() override;
    void OnLevelWasLoaded(int buildIndex) override;

    // Refused (logged) while an earlier load is still on its way.
    void LoadLevel(const std::string& scene, bool showLoadingScene);
    bool loadPending() const { return loadPending_; }
    void SetLevelData(Scene& marker, bool levelChanged);
    void ResetStats();
    void CompleteLevel();
    bool IsSameLevelAsLast() const;
    int GetLevelNumber() const;
    int GetLastLevelNumber() const;

    void OnStarCollected(engine::Component*);
    void OnLevelFinished(engine::Component*);
    void AddDeath(engine::Component*);
    void OnLevelRestarted(engine::Component*);
    void OnLevelQuit(engine::Component*);

    // The level number a scene name holds; 0 when it holds none (or one too large for an int).
    static int LevelNumberOf(const std::optional<std::string>& sceneName);

private:
    engine::Coroutine Load(std::string scene);
    void Broadcast(std::string_view name);
    bool loadPending_ = false;
    std::string pendingScene_;
    int loads_ = 0;  // loads started, so a load taken over by a later one leaves the flag to it
};

}  // namespace game
