/*
 * Signs the player in to the social service and turns game notifications into achievement reports.
 * Start begins the sign-in and subscribes one handler per table row; a handler passes its row
 * number on, and the id in that row goes out through the native reporter. A successful sign-in is
 * broadcast to the game, then the player's achievements are loaded, and the answer to that
 * triggers the sign-in achievement. Scores take a separate path, from the caller to a leaderboard
 * and back through a callback.
 */
#include "game/services/social_manager.hpp"

#include <utility>

#include "engine/core/debug.hpp"
#include "engine/core/registry.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/notifications_key_provider.hpp"
#include "plugins/native/gc_native.h"

namespace game {

AMBRIX_COMPONENT(SocialManager);

using Keys = NotificationsKeyProvider;

// Rows are picked by position, so row k has to match entry k of achievementNames and
// kRowNotification. The killer rows are not in numeric order (16 is type 2, 17 is type 1); sorting
// one table alone would report the wrong achievement.
const std::array<SocialManager::AchievementDesc, 19> SocialManager::achievements = {{
    {0, "achievement-key-level-completed", "ambrix.achievement.level_completed"},
    {1, "achievement-key-hero-died", "ambrix.achievement.hero_died"},
    {2, "achievement-key-deaths-20-in-level", "ambrix.achievement.deaths_20_in_level"},
    {3, "achievement-key-deaths-50-in-level", "ambrix.achievement.deaths_50_in_level"},
    {4, "achievement-key-total-deaths-5000", "ambrix.achievement.total_deaths_5000"},
    {5, "achievement-key-all-stars-collected", "ambrix.achievement.all_stars_collected"},
    {6, "achievement-key-all-stars-levels-30", "ambrix.achievement.all_stars_levels_30"},
    {7, "achievement-key-all-stars-levels-60", "ambrix.achievement.all_stars_levels_60"},
    {8, "achievement-key-level-without-death", "ambrix.achievement.level_without_death"},
    {9, "achievement-key-no-death-levels-30", "ambrix.achievement.no_death_levels_30"},
    {10, "achievement-key-perfect-levels-30", "ambrix.achievement.perfect_levels_30"},
    {11, "achievement-key-perfect-levels-60", "ambrix.achievement.perfect_levels_60"},
    {12, "achievement-key-level-20-completed", "ambrix.achievement.level_20_completed"},
    {13, "achievement-key-level-40-completed", "ambrix.achievement.level_40_completed"},
    {14, "achievement-key-last-level-completed", "ambrix.achievement.last_level_completed"},
    {15, "achievement-key-killer-0-deaths-30", "ambrix.achievement.killer_0_deaths_30"},
    {16, "achievement-key-killer-2-deaths-30", "ambrix.achievement.killer_2_deaths_30"},
    {17, "achievement-key-killer-1-deaths-30", "ambrix.achievement.killer_1_deaths_30"},
    {18, "achievement-key-out-of-view-deaths-30", "ambrix.achievement.out_of_view_deaths_30"},
}};

// The size is fixed at 19, so a dropped name would still compile and leave a null pointer at the
// end, which the log line in ReportAchievementByIndex must not be given.
const std::array<const char*, 19> SocialManager::achievementNames = {
    "LevelCompleted", "HeroDied", "Deaths20InLevel", "Deaths50InLevel", "TotalDeaths5000", "AllStarsCollected",
    "AllStarsLevels30", "AllStarsLevels60", "LevelWithoutDeath", "NoDeathLevels30", "PerfectLevels30",
    "PerfectLevels60", "Level20Completed", "Level40Completed", "LastLevelCompleted", "KillerType0Deaths30",
    "KillerType2Deaths30", "KillerType1Deaths30", "OutOfViewDeaths30",
};

namespace {

// The notification that reports row k of the table.
constexpr std::array<std::string_view, 19> kRowNotification = {
    Keys::LevelCompleted, Keys::HeroDied, Keys::Deaths20InLevel, Keys::Deaths50InLevel, Keys::TotalDeaths5000,
    Keys::AllStarsCollected, Keys::AllStarsLevels30, Keys::AllStarsLevels60, Keys::LevelWithoutDeath,
    Keys::NoDeathLevels30, Keys::PerfectLevels30, Keys::PerfectLevels60, Keys::Level20Completed,
    Keys::Level40Completed, Keys::LastLevelCompleted, Keys::KillerType0Deaths30, Keys::KillerType2Deaths30,
    Keys::KillerType1Deaths30, Keys::OutOfViewDeaths30,
};

}  // namespace

void SocialManager::Start() {
    // The callback tests its Ref before use, so an answer that comes after the component is gone
    // is dropped.
    engine::Social::localUser().Authenticate([self = engine::Ref<SocialManager>(this)](bool ok) {
        if (self) self->OnAuthenticated(ok);
    });
    engine::Object::DontDestroyOnLoad(gameObject());
    // Does not wait for the sign-in. A report raised before it succeeds is logged and dropped by
    // the native reporter, not queued.
    RegisterListeners();
}

// The row number is a template argument, so the notification needs to carry no index. The report
// goes to the instance GameManager holds, and nothing happens when it holds none.
template <int K>
void SocialManager::OnAchievementNotification(engine::Component*) {
    if (SocialManager* social = GameManager::GetSocialManager()) social->ReportAchievementByIndex(K);
}

void SocialManager::RegisterListeners() {
    NotificationManager* hub = GameManager::GetNotificationManager();
    // Expands into 19 AddListener calls; for K = 3 it pairs Deaths50InLevel with
    // OnAchievementNotification<3>. K must be a compile-time constant, which a plain loop could
    // not supply. The notification manager has to exist by now, as hub is dereferenced directly.
    [&]<int... K>(std::integer_sequence<int, K...>) {
        (hub->AddListener(kRowNotification[K],
                          NotificationManager::NotificationAction::Of(this, &SocialManager::OnAchievementNotification<K>)),
         ...);
    }(std::make_integer_sequence<int, 19>{});
}

// An index outside 0 to 18 makes at() throw std::out_of_range before anything is reported. Index 2
// logs Deaths20InLevel and sends ambrix.achievement.deaths_20_in_level.
void SocialManager::ReportAchievementByIndex(int index) {
    engine::Debug::Log(std::string("Reporting achievement ") + achievementNames.at(index));
    ReportAchievement(achievements.at(index).id, 100.0f);
}

void SocialManager::ReportAchievement(const std::string& identifier, float percent) {
    ReportAchievementNative(identifier, percent);
}

void SocialManager::ReportAchievementNative(const std::string& identifier, float percent) {
    GCNativeReportAchievement(identifier.c_str(), percent);
}

// A failed sign-in ends the chain here: no broadcast, no loading, no sign-in achievement and no
// second attempt.
void SocialManager::OnAuthenticated(bool success) {
    if (!success) {
        engine::Debug::Log("Signing in to the social service failed");
        return;
    }
    engine::Debug::Log("Signed in to the social service");
    GameManager::GetNotificationManager()->Broadcast(Keys::SocialSignedIn, this);
    engine::Social::LoadAchievements([self = engine::Ref<SocialManager>(this)](std::vector<engine::Achievement> loaded) {
        if (self) self->OnAchievementsLoaded(loaded);
    });
}

// The list feeds only the log. The sign-in achievement is reported whether it is empty or not, and
// again each time this runs.
void SocialManager::OnAchievementsLoaded(const std::vector<engine::Achievement>& loaded) {
    if (!loaded.empty())
        engine::Debug::Log("Loaded " + std::to_string(loaded.size()) + " achievements of the player");
    else
        engine::Debug::Log("The player has no achievements yet");
    engine::Social::ReportProgress(SignInAchievementId, 100.0, [self = engine::Ref<SocialManager>(this)](bool ok) {
        if (self) self->OnProgressReported(ok);
    });
}

void SocialManager::OnProgressReported(bool success) {
    engine::Debug::Log(success ? "Sign-in achievement reported" : "Sign-in achievement report failed");
}

void SocialManager::ReportScore(long long score, const std::string& board, std::function<void(bool)> onResult) {
    engine::Debug::Log("Reporting score " + std::to_string(score) + " to leaderboard " + board);
    engine::Social::ReportScore(score, board,
                                [self = engine::Ref<SocialManager>(this), onResult = std::move(onResult)](bool ok) {
                                    if (self) self->OnScoreReported(ok);
                                    // Called even when the component is gone, unlike the log
                                    // above, so whatever the caller's function captured must still
                                    // be valid when the service answers.
                                    if (onResult) onResult(ok);
                                });
}

void SocialManager::OnScoreReported(bool success) {
    engine::Debug::Log(success ? "Score reported to the leaderboard" : "Score report to the leaderboard failed");
}

bool SocialManager::IsAuthenticated() { return engine::Social::localUser().authenticated; }

// Without a signed-in player this does nothing; it does not start a sign-in.
void SocialManager::ShowGameCenterUI() {
    if (IsAuthenticated()) engine::Social::ShowAchievementsUI();
}

}  // namespace game
