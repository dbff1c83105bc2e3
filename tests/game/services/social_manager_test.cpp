/*
 * Checks that sign-in opens the way for reports and that notifications listed in the achievement
 * table lead to theirs. Each test starts without a stored social.json and with default kit
 * settings. The kit answers on later frames, so a test runs the world for a few of them before it
 * looks at the log and at the stored achievements and scores.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/user_folder.hpp"
#include "engine/kits/social.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/notifications_key_provider.hpp"
#include "tests/game/core/game_core_fixture.hpp"

using namespace game;
using Keys = NotificationsKeyProvider;

namespace {

class SocialManagerTest : public game_test::GameCoreFixture {
protected:
    void SetUp() override {
        GameCoreFixture::SetUp();
        // Achievements kept from an earlier test would upset the exact counts of stored ones.
        std::filesystem::remove(engine::UserFolder::Path() / "social.json");
        engine::Social::Reset();
        engine::Social::settings() = engine::SocialSettings{};
    }
    void TearDown() override {
        engine::Social::Reset();
        engine::Social::settings() = engine::SocialSettings{};
        GameCoreFixture::TearDown();
    }
    void Broadcast(std::string_view name) { GameManager::GetNotificationManager()->Broadcast(name, hub->transform()); }
    // Compares whole messages, not parts of them, over everything logged since the fixture began.
    int Count(const std::string& text) const {
        int n = 0;
        for (auto& e : log_.entries()) n += e.message == text;
        return n;
    }
    // Built with the fixture, before SetUp runs, so it can rely only on what the base class
    // constructor has made ready.
    engine::GameObject* hub = game_test::MakeHub(world);
};

}  // namespace

TEST_F(SocialManagerTest, TableTextsArePairwiseDifferentAndNoneIsANotificationName) {
    std::set<std::string> texts{SocialManager::SignInAchievementId};
    for (auto& row : SocialManager::achievements) {
        texts.insert(row.key);
        texts.insert(row.id);
    }
    // 19 rows with a key and an id each, plus the sign-in id, make 39; a repeated text would
    // shrink the set.
    EXPECT_EQ(texts.size(), 39u);
    for (auto name : Keys::byIndex) EXPECT_FALSE(texts.count(std::string(name))) << name;
    // A row's index must equal its position in the table, so rows cannot be reordered without
    // renumbering them.
    for (int k = 0; k < 19; ++k) EXPECT_EQ(SocialManager::achievements[k].index, k);
}

TEST_F(SocialManagerTest, SignInBroadcastsLoadsAndReportsTheSignInAchievement) {
    int signedIn = 0;
    auto* probe = game_test::MakeProbe("p");
    probe->onCall = [&](game_test::Probe&) { ++signedIn; };
    // Listens before the first frame, so the sign-in broadcast cannot be missed.
    GameManager::GetNotificationManager()->AddListener(Keys::SocialSignedIn, probe->Listener());
    world.Run(6, 0.02f);
    EXPECT_EQ(signedIn, 1);
    EXPECT_TRUE(SocialManager::IsAuthenticated());
    EXPECT_TRUE(log_.Contains("The player has no achievements yet"));
    EXPECT_TRUE(log_.Contains("Sign-in achievement reported"));
    auto stored = engine::Social::StoredAchievements();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].id, SocialManager::SignInAchievementId);
}

TEST_F(SocialManagerTest, EveryNotificationOfARowReportsItsAchievementEachTime) {
    world.Run(6, 0.02f);
    Broadcast(Keys::LevelCompleted);
    Broadcast(Keys::LevelCompleted);
    Broadcast(Keys::HeroDied);
    Broadcast(Keys::AllStarsLevels60);
    world.Run(3, 0.02f);
    EXPECT_EQ(Count("Reporting achievement LevelCompleted"), 2);
    EXPECT_EQ(Count("Creating Achievement: ambrix.achievement.level_completed"), 2);
    EXPECT_EQ(Count("Reporting achievement AllStarsLevels60"), 1);
    // Two completions, one death and one all-stars make 4; the sign-in achievement logs a
    // different text. The repeated completion is reported again but stored once.
    EXPECT_EQ(Count("Achievement Succesfully Reported."), 4);
    EXPECT_EQ(engine::Social::StoredAchievements().size(), 4u);  // sign-in, level, death, all stars
}

TEST_F(SocialManagerTest, BeforeSignInReportsAreDroppedAndNotReportedLater) {
    world.Step(0.02f);                // started: sign-in asked, its answer comes on a later frame
    Broadcast(Keys::LevelCompleted);
    EXPECT_EQ(Count("Please Authenticate before Reporting Achievement"), 1);
    world.Run(6, 0.02f);
    // Had the early report been kept for later, LevelCompleted would be a second entry here.
    auto stored = engine::Social::StoredAchievements();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].id, SocialManager::SignInAchievementId);
}

TEST_F(SocialManagerTest, FailedSignIn) {
    // Must be set before the first frame, because that is when sign-in is asked for.
    engine::Social::settings().signInSucceeds = false;
    world.Run(6, 0.02f);
    EXPECT_EQ(Count("Signing in to the social service failed"), 1);
    EXPECT_FALSE(log_.Contains("Signed in to the social service"));
    EXPECT_FALSE(SocialManager::IsAuthenticated());
    EXPECT_TRUE(engine::Social::StoredAchievements().empty());
    // A second capture, begun after the failed sign-in, holds only what ShowGameCenterUI logs.
    engine::LogCapture shown;
    SocialManager::ShowGameCenterUI();
    EXPECT_TRUE(shown.entries().empty()) << "nothing is shown before sign-in";
}

TEST_F(SocialManagerTest, ScoreReportTellsTheCallerItsResult) {
    world.Run(6, 0.02f);
    // A list rather than a single flag, so a callback that came twice would show.
    std::vector<bool> results;
    GameManager::GetSocialManager()->ReportScore(123, "ambrix.leaderboard.deaths", [&](bool ok) { results.push_back(ok); });
    world.Run(2, 0.02f);
    EXPECT_TRUE(log_.Contains("Reporting score 123 to leaderboard ambrix.leaderboard.deaths"));
    EXPECT_TRUE(log_.Contains("Score reported to the leaderboard"));
    EXPECT_EQ(results, (std::vector<bool>{true}));
    EXPECT_EQ(engine::Social::StoredScores().at(0).value, 123);
}
