/*
 * Follows the start tip from its delayed notification to the stored mark that keeps it from
 * showing again. A probe counts the StartTipShown broadcasts, Resume plays the player's return to
 * the game, and Stored reads the mark from the preferences. The mark is set only by a resume that
 * comes after the tip was shown.
 */
#include <gtest/gtest.h>

#include "engine/prefs/player_prefs.hpp"
#include "game/core/notifications_key_provider.hpp"
#include "game/level_objects/start_tip.hpp"
#include "tests/game/core/game_core_fixture.hpp"

using game::GameManager;
using game::StartTip;
using Keys = game::NotificationsKeyProvider;

namespace {

class StartTipTest : public game_test::GameCoreFixture {
protected:
    void SetUp() override {
        GameCoreFixture::SetUp();
        game_test::MakeHub(world);
        shown = game_test::MakeProbe("shown");
        GameManager::GetNotificationManager()->AddListener(Keys::StartTipShown, shown->Listener());
    }
    // The tip of a newly started scene.
    StartTip* StartScene() {
        // Still null on a test's first call; later the previous tip goes, as it would with its
        // scene.
        engine::Object::Destroy(tip);
        tip = engine::GameObject::Create("start tip")->AddComponent<StartTip>();
        return tip;
    }
    void Resume() { GameManager::GetNotificationManager()->Broadcast(Keys::GameResumed, tip); }
    int Stored() { return engine::PlayerPrefs::GetInt(std::string(StartTip::StartTipShownKey), 0); }

    game_test::Probe* shown = nullptr;
    StartTip* tip = nullptr;
};

}  // namespace

TEST_F(StartTipTest, ShowsOnceAfterItsDelayAndIsSeenOnlyOnceTheGameResumes) {
    StartScene();
    world.Run(5, 0.02f);
    EXPECT_EQ(shown->calls, 0) << "it started at 0.02 s: still waiting at 0.1 s";
    // Two more frames reach 0.14 s, so the delay has to run out between 0.1 and 0.14 s.
    world.Run(2, 0.02f);
    EXPECT_EQ(shown->calls, 1);
    EXPECT_EQ(shown->lastSender, tip);
    EXPECT_EQ(Stored(), 0) << "not seen while it is up";

    Resume();
    EXPECT_EQ(Stored(), 1);
    // Opens the file again, so the 1 below has to come from disk and not from memory.
    engine::PlayerPrefs::UseFile(prefsFile_);
    EXPECT_EQ(Stored(), 1) << "saved at once";

    StartScene();
    world.Run(50, 0.02f);
    EXPECT_EQ(shown->calls, 1) << "never again";
}

TEST_F(StartTipTest, LeavingWhileTheTipIsUpShowsItAgainNextTime) {
    StartScene();
    world.Run(8, 0.02f);
    ASSERT_EQ(shown->calls, 1);
    // Replaces the tip without a resume, which leaves the mark at 0 and lets the next one show.
    StartScene();
    world.Run(8, 0.02f);
    EXPECT_EQ(shown->calls, 2);
    EXPECT_EQ(Stored(), 0);
}

TEST_F(StartTipTest, AResumeBeforeTheTipShowedMarksNothing) {
    StartScene();
    // Sent before the first frame, so the tip cannot have been shown yet.
    Resume();
    world.Run(8, 0.02f);
    EXPECT_EQ(shown->calls, 1);
    EXPECT_EQ(Stored(), 0);
}
