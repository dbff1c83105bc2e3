/*
 * Drives HUDMenuLogic through whole scenes built by HudFixture, with simulated touches, keys and
 * notifications, and checks what the player would see. A test enters a level, sets counts on the
 * scene manager where it needs them, acts, then runs the world in frames of 0.02 s, because
 * starting play and showing the result both wait on time. Three channels are read back: which
 * scene objects are shown, how often each notification was counted, and state held by the
 * managers, such as the paused flag, the mute flags and the saved records. The managers are
 * reached through GameManager, so the order of entering, setting and acting matters in each test.
 */
#include <gtest/gtest.h>

#include "engine/anim/animator.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/text.hpp"
#include "game/core/pause_resume_game.hpp"
#include "game/level_objects/start_tip.hpp"
#include "game/level_objects/tip.hpp"
#include "tests/game/hud/hud_fixture.hpp"

using engine::KeyCode;
using game::GameManager;
using game::HUDMenuLogic;
using game::LevelManager;
using game::SceneManager;
using namespace game_test;

namespace {

// Adds to HudFixture the steps that the tests below share: sending a notification, finishing a
// level and reading the labels and stars of a pop-up.
class HudTest : public HudFixture {
protected:
    void Broadcast(std::string_view name, engine::Component* sender) {
        GameManager::GetNotificationManager()->Broadcast(name, sender);
    }
    // Sends LevelCompleted and then outlasts the display's delay, so the result is up when this
    // returns. The division is truncated to whole frames and two are added to be surely past the
    // end: a delay of 1 s would run 52 frames, or 1.04 s.
    void CompleteLevel() {
        Broadcast(Keys::LevelCompleted, hub->transform());
        world.Run(int(hud->completeDelay / 0.02f) + 2, 0.02f);
    }
    // The path must lead to an object that has a Text component, since the component pointer is
    // used without a check.
    std::string Text(std::string_view path) const { return Object(path)->GetComponent<engine::Text>()->text; }
    int StarsShown(std::string_view parent) const {
        int shown = 0;
        // Each visible star adds 1 and each hidden one 0. The parent path comes without a trailing
        // slash because the star names bring their own.
        for (const char* star : {"/Star1", "/Star2", "/Star3"}) shown += Shown(std::string(parent) + star);
        return shown;
    }
};

// ---- first touch ----

TEST_F(HudTest, ATouchOnTheLevelStartsPlayATenthOfASecondLater) {
    EnterLevel("Level1");
    Press(kLevelPoint);
    // Three frames are 0.06 s, still short of the tenth of a second; the three after the first
    // check carry the wait past it. The finger stays down throughout, so play does not depend on
    // the release.
    world.Run(3, 0.02f);
    EXPECT_EQ(Count(Keys::PlayStarted), 0);
    world.Run(3, 0.02f);
    EXPECT_EQ(Count(Keys::PlayStarted), 1);
    EXPECT_FALSE(Shown("HudPanel/FaceCamButton"));

    // The held touch has to end first, or the tap that follows would not be a new touch.
    Lift();
    Tap(kLevelPoint);
    world.Run(10, 0.02f);
    EXPECT_EQ(Count(Keys::PlayStarted), 1) << "play starts once per scene";
}

// The wait counts from the latest touch. At the first check the first touch is already older than
// 0.1 s, so a start then would mean that the second touch had not restarted the wait.
TEST_F(HudTest, TwoTouchesBeforePlayStartItOnceAfterTheSecond) {
    EnterLevel("Level1");
    Tap(kLevelPoint);
    world.Run(2, 0.02f);  // 0.08 s after the first touch
    Tap(kLevelPoint + engine::Vector2(50, 0));
    world.Run(2, 0.02f);  // 0.14 s after the first, 0.06 s after the second
    EXPECT_EQ(Count(Keys::PlayStarted), 0);
    // Brings the second touch to 0.12 s, just past its wait.
    world.Run(3, 0.02f);
    EXPECT_EQ(Count(Keys::PlayStarted), 1);
    // Another 0.2 s would bring out a second start left over from the first touch.
    world.Run(10, 0.02f);
    EXPECT_EQ(Count(Keys::PlayStarted), 1);
}

// A touch that lands on a button belongs to the interface. The mute flags prove that the buttons
// really received the touches, so the missing start is not just a tap that hit nothing.
TEST_F(HudTest, ATouchABarButtonTookDoesNotStartPlay) {
    EnterLevel("Level1");
    auto* audio = GameManager::GetAudioManager();
    Tap("HudPanel/SoundToggle");
    world.Run(10, 0.02f);
    EXPECT_TRUE(audio->EffectsMuted()) << "the button did its work";
    EXPECT_EQ(Count(Keys::PlayStarted), 0);

    // A button held past the check, released later, leaves the next touch free to start play.
    Press("HudPanel/MusicToggle");
    // Ten frames are 0.2 s, so the start check falls due while the finger still rests on the
    // button.
    world.Run(10, 0.02f);
    Lift();
    EXPECT_TRUE(audio->MusicMuted());
    Tap(kLevelPoint);
    world.Run(6, 0.02f);
    EXPECT_EQ(Count(Keys::PlayStarted), 1);
}

// Both the touch that opens the pop-up and the one that closes it are followed by 0.2 s of frames,
// twice the start delay, so a touch wrongly taken for the level would show as PlayStarted.
TEST_F(HudTest, PauseBeforePlayShowsThePopUpAndItsTouchDoesNotStartPlay) {
    EnterLevel("Level1");
    Tap("HudPanel/PauseButton");
    world.Run(10, 0.02f);
    EXPECT_EQ(Count(Keys::GamePaused), 1);
    EXPECT_TRUE(Shown("PausePopUp"));
    EXPECT_EQ(Count(Keys::PlayStarted), 0);

    Tap("PausePopUp/Box/ResumeButton");
    EXPECT_EQ(Count(Keys::GameResumed), 1);
    EXPECT_TRUE(log_.Contains(engine::LogType::Log, std::string(HUDMenuLogic::ResumeLogMessage)));
    world.Run(10, 0.02f);
    EXPECT_EQ(Count(Keys::PlayStarted), 0) << "the resume button's touch is the interface's too";
    Tap(kLevelPoint);
    world.Run(6, 0.02f);
    EXPECT_EQ(Count(Keys::PlayStarted), 1);
}

// ---- pause and resume ----

TEST_F(HudTest, PausePopUpShowsTheVisitAndResumeGivesTheLevelBack) {
    EnterLevel("Level2");
    // The counts are written straight to the scene manager before the pause, because the pop-up
    // takes its stars and deaths from there when it opens.
    scenes->collected = 2;
    scenes->deaths = 7;
    Tap("HudPanel/PauseButton");

    EXPECT_TRUE(GameManager::paused);
    EXPECT_TRUE(Shown("PausePopUp"));
    EXPECT_FALSE(Shown("HudPanel"));
    EXPECT_FALSE(Shown("CompletePopUp"));
    EXPECT_FALSE(hud->pauseButton->interactable());
    EXPECT_EQ(StarsShown("PausePopUp/Box"), 2);
    EXPECT_EQ(Text("PausePopUp/Box/Deaths"), "7");
    EXPECT_EQ(Text("PausePopUp/Box/LevelNumber"), "2");
    // The level number is filled in on the result pop-up as well, although that one is hidden at
    // this point.
    EXPECT_EQ(Text("CompletePopUp/Box/LevelNumber"), "2");

    Tap("PausePopUp/Box/ResumeButton");
    EXPECT_FALSE(GameManager::paused);
    EXPECT_FALSE(Shown("PausePopUp"));
    EXPECT_TRUE(Shown("HudPanel/PauseButton"));
    EXPECT_TRUE(hud->pauseButton->interactable());
    EXPECT_EQ(hud->shownPopUp, HUDMenuLogic::TypeOfPopUp::None);
}

// Escape, Menu and Home share one rule: a press pauses once, and does nothing while a pop-up is
// open.
TEST_F(HudTest, EscapePausesOnceAsThePauseButtonDoesAndIsIgnoredUnderAPopUp) {
    EnterLevel("Level1");
    Key(KeyCode::Escape, 5);
    EXPECT_EQ(Count(Keys::GamePaused), 1) << "on the press, not every frame it is held";
    EXPECT_TRUE(GameManager::paused);
    EXPECT_TRUE(Shown("PausePopUp"));

    Key(KeyCode::Menu);
    Key(KeyCode::Home);
    EXPECT_EQ(Count(Keys::GamePaused), 1);

    hud->Resume();
    EXPECT_EQ(Count(Keys::GameResumed), 1);
    // Home does pause when no pop-up is open, which shows that the press above was ignored because
    // of the pop-up and not because the key is unbound.
    Key(KeyCode::Home);
    EXPECT_EQ(Count(Keys::GamePaused), 2);
}

TEST_F(HudTest, PauseFreezesTheLevelAndResumeReleasesIt) {
    EnterLevel("Level1");
    auto* mover = engine::GameObject::Create("Mover");
    auto* body = mover->AddComponent<engine::Rigidbody2D>();
    // Without gravity the body moves along x alone at a steady 1 unit per second, so any drift
    // during the pause shows in its position.
    body->SetGravityScale(0);
    body->SetVelocity({1, 0});
    mover->AddComponent<game::PauseResumeGame>();
    world.Step(0.02f);
    auto* input = GameManager::GetInputManager();

    Tap("HudPanel/PauseButton");
    // Taken after the tap, when the pause is already in force; a position from before it would
    // include the frames of the tap itself.
    engine::Vector2 held = body->position();
    world.Run(10, 0.02f);
    EXPECT_EQ(body->position(), held);
    EXPECT_TRUE(input->disabled);

    Key(KeyCode::Escape);  // under the pop-up: nothing is paused twice
    hud->Resume();
    world.Run(10, 0.02f);
    // Ten frames at 1 unit per second cover about 0.2 units. Half of that is asked for, so a frame
    // lost on resuming does not fail the test.
    EXPECT_GT(body->position().x, held.x + 0.1f);
    EXPECT_EQ(body->velocity(), engine::Vector2(1, 0));
    EXPECT_FALSE(input->disabled);
}

TEST_F(HudTest, RestartFromThePausePopUpReloadsTheLevelWithItsDeathsCleared) {
    Listen(Keys::LevelRestarted);
    // A Ref turns null when its object is destroyed, so it can be asked later whether the old
    // display is gone; a plain pointer would dangle.
    engine::Ref<HUDMenuLogic> display = EnterLevel("Level2");
    scenes->deaths = 4;
    scenes->collected = 1;
    Tap("HudPanel/PauseButton");
    Tap("PausePopUp/Box/RestartButton");
    EXPECT_EQ(Count(Keys::LevelRestarted), 1);
    EXPECT_EQ(Count(Keys::LevelStatsReset), 1);
    // Waits until no load is pending and the old display is gone. The limit of ten frames turns a
    // load that never ends into failed checks instead of a hang.
    for (int i = 0; i < 10 && (scenes->loadPending() || display); ++i) world.Step(0.02f);
    // Gives the reloaded scene a frame of its own before its state is read.
    world.Step(0.02f);
    EXPECT_EQ(display, nullptr) << "the display went with its scene";
    EXPECT_EQ(engine::SceneLoader::loadedLevelName(), "Level2");
    EXPECT_EQ(scenes->deaths, 0);
    EXPECT_EQ(scenes->collected, 0);
    EXPECT_FALSE(GameManager::paused);
}

// ---- the level-complete pop-up ----

struct ResultCase {
    // Becomes the suffix of the test's name, so it may hold only letters and digits and must
    // differ from the other cases.
    const char* name;
    int collected;
    int deaths;
    // Never above 3, as the pop-up has three star images.
    int starsShown;
    // True for at least three stars without a death.
    bool perfect;
};

// Joins the HUD helpers with a ResultCase parameter, so each row of results runs in a fresh
// fixture.
class HudResultTest : public HudTest, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(HudResultTest, ShowsStarsDeathsAndThePerfectBadgeAndWritesTheRecords) {
    const ResultCase& c = GetParam();
    EnterLevel("Level2");
    // Both counts must be in place before the level completes, since the pop-up and the records
    // are made from them.
    scenes->collected = c.collected;
    scenes->deaths = c.deaths;
    CompleteLevel();

    EXPECT_EQ(Count(Keys::LevelFinished), 1);
    EXPECT_TRUE(Shown("CompletePopUp"));
    EXPECT_EQ(StarsShown("CompletePopUp/Box"), c.starsShown);
    EXPECT_EQ(Shown("CompletePopUp/Box/PerfectBadge"), c.perfect);
    // The badge takes the place of the deaths and their label. The hidden text is still written,
    // which the text check below relies on.
    EXPECT_EQ(Shown("CompletePopUp/Box/Deaths"), !c.perfect);
    EXPECT_EQ(Shown("CompletePopUp/Box/DeathsLabel"), !c.perfect);
    EXPECT_EQ(Text("CompletePopUp/Box/Deaths"), std::to_string(c.deaths));
    // The default of -1 marks a missing record, so it can't be confused with a stored count.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(std::string(SceneManager::BestCollectedKeyPrefix) + "Level2", -1),
              c.collected > 0 ? c.collected : -1);
    // Zero deaths is a real record and is stored as 0, which the default of -1 keeps apart from no
    // record at all.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(std::string(SceneManager::FewestDeathsKeyPrefix) + "Level2", -1), c.deaths);
}

// The first row earns the badge; one death or one star fewer loses it. Five stars still show three
// images, yet the saved best is the full 5, so the cap belongs to the images and not to the count.
INSTANTIATE_TEST_SUITE_P(Results, HudResultTest,
                         ::testing::Values(ResultCase{"ThreeStarsNoDeath", 3, 0, 3, true},
                                           ResultCase{"ThreeStarsOneDeath", 3, 1, 3, false},
                                           ResultCase{"TwoStarsNoDeath", 2, 0, 2, false},
                                           ResultCase{"MoreStarsThanImages", 5, 0, 3, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HudTest, LevelCompleteWaitsItsDelayAndFollowsLevelFinished) {
    EnterLevel("Level1");
    Broadcast(Keys::LevelCompleted, hub->transform());
    // Stops three frames short of the delay; the five frames after the checks end two frames past
    // it. Together they bracket the moment at which the result appears.
    world.Run(int(hud->completeDelay / 0.02f) - 3, 0.02f);
    EXPECT_EQ(Count(Keys::LevelFinished), 0);
    EXPECT_FALSE(Shown("CompletePopUp"));
    world.Run(5, 0.02f);
    EXPECT_EQ(Count(Keys::LevelFinished), 1);
    EXPECT_TRUE(Shown("CompletePopUp"));
    EXPECT_FALSE(scenes->levelInProgress);
    EXPECT_FALSE(Shown("HudPanel"));
}

TEST_F(HudTest, NextButtonAnswersOnlyWhenTheNextLevelIsUnlocked) {
    EnterLevel("Level2");
    EXPECT_EQ(hud->NextLevel(), 3);
    CompleteLevel();
    auto* next = Object("CompletePopUp/NextButton")->GetComponent<engine::Button>();
    EXPECT_TRUE(Shown("CompletePopUp/NextButton"));
    EXPECT_FALSE(Shown("CompletePopUp/LastLevelMarker"));
    EXPECT_FALSE(next->interactable()) << "nothing unlocked level 3";

    // Level 3 is saved as unlocked while the pop-up is already open. The pop-up is then shown
    // again, so that the button is set from the new state.
    GameManager::GetLevelManager()->SaveLevel(game::Level(3, true));
    hud->ShowPopUp(HUDMenuLogic::TypeOfPopUp::LevelComplete);
    EXPECT_TRUE(next->interactable());
}

TEST_F(HudTest, NextButtonLoadsTheNextLevelThroughTheLoadingScene) {
    EnterLevel("Level1");  // level 2 is always open
    CompleteLevel();
    Tap("CompletePopUp/NextButton");
    // The loading scene is already in place when the tap returns, and it brings in the level
    // afterwards.
    EXPECT_EQ(engine::SceneLoader::loadedLevelName(), "Loading");
    RunUntilLoaded("Level2");
    // Completing the level had paused the game, so the flag must be cleared on the way or level 2
    // would begin frozen.
    EXPECT_FALSE(GameManager::paused);
}

TEST_F(HudTest, TheLastLevelByItsNumberShowsTheMarkerInsteadOfTheNextButton) {
    EnterLevel("Level60");  // at build index 4: the build order says nothing of the level number
    // The next level is held at maxLevel instead of counting on past the last one.
    EXPECT_EQ(hud->NextLevel(), LevelManager::maxLevel);
    CompleteLevel();
    EXPECT_FALSE(Shown("CompletePopUp/NextButton"));
    EXPECT_TRUE(Shown("CompletePopUp/LastLevelMarker"));
}

// The fixture's build list has no level 4: the result of level 3 ends the game as the last level's does.
TEST_F(HudTest, WithoutTheNextLevelsSceneTheResultIsTheLastLevels) {
    EnterLevel("Level3");
    // Level 4 is unlocked on purpose: the lock can then not be the reason for the hidden button,
    // which leaves the missing scene.
    GameManager::GetLevelManager()->SaveLevel(game::Level(4, true));
    CompleteLevel();
    EXPECT_FALSE(Shown("CompletePopUp/NextButton"));
    EXPECT_TRUE(Shown("CompletePopUp/LastLevelMarker"));
}

TEST_F(HudTest, ASceneNameWithoutDigitsHasLevelOneNext) {
    EnterLevel("Level1");
    // The name is replaced after the level was entered, and the static function reads it afresh.
    // Without digits the level number counts as 0, so the next is 0 + 1 = 1.
    scenes->levelName = "Bonus";
    EXPECT_EQ(HUDMenuLogic::ComputeNextLevel(), 1);
}

// Pausing in the delay before the result would unfreeze the completed level on resume, and a restart from
// the pause pop-up would reload it before its records were written.
TEST_F(HudTest, PauseIsOffFromLevelCompletedOn) {
    EnterLevel("Level1");
    // One star makes the record differ from the default of 0 that is read at the end.
    scenes->collected = 1;
    Broadcast(Keys::LevelCompleted, hub->transform());
    EXPECT_TRUE(GameManager::paused);
    EXPECT_FALSE(hud->pauseButton->interactable());

    // Tries each way in: the display's own method, the key, and a GamePaused notification sent by
    // someone else. The first two must not broadcast, and the third must not open the pop-up.
    hud->Pause();
    Key(KeyCode::Escape);
    Broadcast(Keys::GamePaused, hub->transform());
    EXPECT_FALSE(Shown("PausePopUp"));
    EXPECT_EQ(hud->shownPopUp, HUDMenuLogic::TypeOfPopUp::None);
    EXPECT_EQ(Count(Keys::GamePaused), 1) << "only the one broadcast by the test";
    EXPECT_TRUE(GameManager::paused);

    world.Run(int(hud->completeDelay / 0.02f) + 2, 0.02f);
    EXPECT_TRUE(Shown("CompletePopUp"));
    EXPECT_EQ(engine::PlayerPrefs::GetInt(std::string(SceneManager::BestCollectedKeyPrefix) + "Level1", 0), 1);

    // A second completion gets the full delay again, so a repeated result would have had time to
    // appear.
    Broadcast(Keys::LevelCompleted, hub->transform());
    world.Run(int(hud->completeDelay / 0.02f) + 2, 0.02f);
    EXPECT_EQ(Count(Keys::LevelFinished), 1) << "a second goal does not show a second result";
}

// ---- the bar's other buttons ----

TEST_F(HudTest, StarCounterShowsTheCountIncludingTheNewStar) {
    EnterLevel("Level1");
    for (int star = 1; star <= 3; ++star) {
        // The scene manager counts the star and the display draws the count from the same
        // notification. If the display drew the old count, the first star would show none.
        Broadcast(Keys::StarCollected, hub->transform());
        world.Step(0.02f);
        EXPECT_EQ(scenes->collected, star);
        EXPECT_EQ(StarsShown("HudPanel/StarCounter"), star);
    }
}

TEST_F(HudTest, SwitchesShowTheManagersMuteFlagsFromStartToEveryToggle) {
    auto* audio = GameManager::GetAudioManager();
    // Music is muted before the display exists, so its first look must come from the manager and
    // not from a default.
    audio->MuteMusic();
    EnterLevel("Level1");
    // Compares the alpha alone, which is enough to tell the on and off colours apart here.
    auto alpha = [&](const char* path) { return Object(path)->GetComponent<engine::Graphic>()->color.a; };
    EXPECT_FLOAT_EQ(alpha("HudPanel/MusicToggle"), hud->toggleOffColor.a);
    EXPECT_FLOAT_EQ(alpha("HudPanel/SoundToggle"), hud->toggleOnColor.a);

    hud->ToggleMusic();
    hud->ToggleSound();
    EXPECT_FALSE(audio->MusicMuted());
    EXPECT_TRUE(audio->EffectsMuted());
    EXPECT_FLOAT_EQ(alpha("HudPanel/MusicToggle"), hud->toggleOnColor.a);
    EXPECT_FLOAT_EQ(alpha("HudPanel/SoundToggle"), hud->toggleOffColor.a);
}

TEST_F(HudTest, MenuButtonQuitsTheLevelThroughTheLoadingScene) {
    EnterLevel("Level1");
    hud->ShowPopUp(HUDMenuLogic::TypeOfPopUp::Pause);
    Tap("PausePopUp/Box/MenuButton");
    EXPECT_EQ(Count(Keys::LevelQuit), 1);
    EXPECT_TRUE(scenes->returnToMap);
    RunUntilLoaded("Menu");
}

// A level tip shows its text in the tip pop-up, the start tip its own pop-up; OK closes it and resumes.
TEST_F(HudTest, ATipShowsItsPopUpOverThePausedLevelUntilOk) {
    // Pairs each tip notification with the pop-up that it opens and the one that must stay closed.
    struct Case {
        std::string_view notification;
        const char* shown;
        const char* other;
    };
    for (const Case& c : {Case{Keys::TipShown, "TipPopUp", "StartTipPopUp"},
                          Case{Keys::StartTipShown, "StartTipPopUp", "TipPopUp"}}) {
        SCOPED_TRACE(c.notification);
        // The level is entered anew in each round. The totals of exactly one resume at the end
        // need the counts to start again from zero.
        EnterLevel("Level1");
        auto* tip = engine::GameObject::Create("Tip")->AddComponent<game::Tip>();
        tip->text = "Drag from the hero to jump";
        auto* startTip = engine::GameObject::Create("StartTip")->AddComponent<game::StartTip>();
        // The conditional operator needs one common type, so one branch is cast to Component.
        Broadcast(c.notification, c.notification == Keys::TipShown ? static_cast<engine::Component*>(tip) : startTip);
        EXPECT_TRUE(Shown(c.shown));
        EXPECT_FALSE(Shown(c.other));
        EXPECT_FALSE(Shown("HudPanel"));
        EXPECT_TRUE(GameManager::paused);
        if (c.notification == Keys::TipShown) {
            EXPECT_EQ(Text("TipPopUp/Box/TipText"), "Drag from the hero to jump");
        }

        Tap(std::string(c.shown) + "/Box/OkButton");
        EXPECT_FALSE(Shown(c.shown));
        EXPECT_TRUE(Shown("HudPanel"));
        EXPECT_FALSE(GameManager::paused);
        EXPECT_EQ(Count(Keys::GameResumed), 1);
        EXPECT_EQ(Count(Keys::PlayStarted), 0) << "the tap on OK is the interface's";
    }
}

TEST_F(HudTest, ReplayButtonPlaysTheLastRecording) {
    EnterLevel("Level1");
    CompleteLevel();
    // The replay button depends on the ability to record, so the test stops here if the manager
    // has none.
    ASSERT_TRUE(GameManager::GetReplayManager()->CanRecord());
    EXPECT_TRUE(Shown("CompletePopUp/Box/ReplayButton"));
    Tap("CompletePopUp/Box/ReplayButton");
    EXPECT_EQ(Count(Keys::ReplayShared), 1);
}

TEST_F(HudTest, ADisplayWithoutItsSceneReferencesLogsThemAndStillWorks) {
    EnterLevel("Level1");
    auto* bare = engine::GameObject::Create("Bare display")->AddComponent<HUDMenuLogic>();
    // Three empty entries make the loops over the stars meet unset references, which an empty list
    // would skip.
    bare->completeStars.resize(3);
    // The missing references are logged in the display's first frame, so it has to run before the
    // log is read.
    world.Step(0.02f);
    EXPECT_TRUE(log_.Contains(engine::LogType::Error, "Bare display (HUDMenuLogic): hudPanel is not set"));
    EXPECT_TRUE(log_.Contains(engine::LogType::Error, "Bare display (HUDMenuLogic): tipText is not set"));
    // With three stars collected, each of the three empty entries is due to be shown.
    scenes->collected = 3;
    // These calls cover pop-ups, the result, the star counter, a switch and resuming, with nothing
    // assigned and even a null sender. Getting through them without a crash is the main check.
    bare->ShowPopUp(HUDMenuLogic::TypeOfPopUp::Pause);
    bare->ShowLevelComplete();
    bare->OnStarCollected(nullptr);
    bare->ToggleSound();
    bare->Resume();
    EXPECT_FALSE(GameManager::paused);
}

}  // namespace
