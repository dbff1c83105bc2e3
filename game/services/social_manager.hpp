#pragma once
// Achievements and the leaderboard through the social service. Nineteen notifications each report one
// achievement at 100 percent through the native reporter; a successful sign-in reports one more.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/script.hpp"
#include "engine/kits/social.hpp"

namespace game {

class SocialManager : public engine::Script {
public:
    enum class Achievements {
        LevelCompleted, HeroDied, Deaths20InLevel, Deaths50InLevel, TotalDeaths5000, AllStarsCollected,
        AllStarsLevels30, AllStarsLevels60, LevelWithoutDeath, NoDeathLevels30, PerfectLevels30, PerfectLevels60,
        Level20Completed, Level40Completed, LastLevelCompleted, KillerType0Deaths30, KillerType2Deaths30,
        KillerType1Deaths30, OutOfViewDeaths30,
    };

    struct AchievementDesc {
        int index;
        std::string key;
        std::string id;
    };

    static constexpr const char* SignInAchievementId = "ambrix.achievement.signed_in";
    static const std::array<AchievementDesc, 19> achievements;
    // The member names of Achievements, for the report log.
    static const std::array<const char*, 19> achievementNames;

    void Start() override;
    void RegisterListeners();
    template <int K>
    void OnAchievementNotification(engine::Component*);
    void ReportAchievementByIndex(int index);
    static void ReportAchievement(const std::string& identifier, float percent);
    static void ReportAchievementNative(const std::string& identifier, float percent);

    void OnAuthenticated(bool success);
    void OnAchievementsLoaded(const std::vector<engine::Achievement>& loaded);
    void OnProgressReported(bool success);
    // `onResult`, when given, also learns whether the score arrived (the caller keeps its one-time flag by it).
    void ReportScore(long long score, const std::string& board, std::function<void(bool)> onResult = nullptr);
    void OnScoreReported(bool success);

    static bool IsAuthenticated();
    static void ShowGameCenterUI();
};

}  // namespace game
