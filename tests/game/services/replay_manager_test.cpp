/*
 * Drives the replay manager with broadcast game notifications and scene changes, then checks its
 * own flags and the state of the Everyplay kit side by side. In the recording tests a level is
 * entered, PlayStarted begins the recording, and LevelFinished, a quit or a change of level ends
 * it. The number of ended sessions tells a recording that goes on from one that was stopped. The
 * developer data of the last session tells a finished level from one that was left.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/kits/gameplay_recording.hpp"
#include "game/core/notifications_key_provider.hpp"
#include "game/services/replay_manager.hpp"
#include "tests/game/core/level_visit_fixture.hpp"

using engine::Everyplay;
using game::GameManager;
using game::ReplayManager;
using Keys = game::NotificationsKeyProvider;

namespace {

class ReplayManagerTest : public game_test::LevelVisitFixture {
protected:
    // Looked up through GameManager on each call, so no test holds a manager pointer across a
    // scene change.
    ReplayManager* Replay() { return GameManager::GetReplayManager(); }
    // The reload after a death: the same scene again, without the loading scene.
    void Reload() { Enter(engine::SceneLoader::loadedLevelName()); }
    size_t Sessions() { return size_t(Everyplay::sessionsEnded()); }
    // Dereferences without a check, so a test must first assert that a session has ended.
    const engine::RecordingSession& Last() { return *Everyplay::lastSession(); }
};

// T must be the exact stored type: int for the counts, std::string for the level name. A missing
// key or another type throws and so fails the test, instead of passing off a default value as
// data.
template <class T>
T Data(const engine::RecordingSession& s, std::string_view key) {
    return std::get<T>(s.developerData.at(std::string(key)));
}

}  // namespace

TEST_F(ReplayManagerTest, TheKitsReadyEventArrivesThroughTheMessageQueue) {
    Everyplay::Reset();
    world.BeginBatch();
    auto* replay = engine::GameObject::Create("replay")->AddComponent<ReplayManager>();
    world.EndBatch();
    // The first frame switches recording on, but ready stays false until the kit's queued answer
    // is delivered in the second.
    world.Step(0.02f);
    EXPECT_TRUE(replay->recordingEnabled);
    EXPECT_FALSE(replay->ready) << "the answer comes by the queue";
    world.Step(0.02f);
    EXPECT_TRUE(replay->ready);
    EXPECT_TRUE(replay->CanRecord());
    EXPECT_TRUE(Everyplay::faceCam().permissionAsked);
}

TEST_F(ReplayManagerTest, NothingIsRecordedWhenRecordingCannotRun) {
    // Each arrange breaks a condition for recording, starting from the working state that the loop
    // restores before it.
    const struct {
        const char* name;
        std::function<void(ReplayManager&)> arrange;
    } cases[] = {
        {"kit unsupported", [](ReplayManager& r) { Everyplay::settings().supported = false; r.OnReadyForRecording(false); }},
        {"recording unsupported", [](ReplayManager&) { Everyplay::settings().recordingSupported = false; }},
        {"not ready", [](ReplayManager& r) { r.OnReadyForRecording(false); }},
        {"disabled", [](ReplayManager& r) { r.DisableRecording(); }},
        {"mode off", [](ReplayManager& r) { r.mode = ReplayManager::TypeOfReplay::NoRecording; }},
    };
    Enter("Level1");
    log_.Clear();
    for (auto& c : cases) {
        // Undoes whatever the case before has broken. Without this, "mode off" could pass merely
        // because "disabled" had left recording off.
        Everyplay::settings() = {};
        Replay()->OnReadyForRecording(true);
        Replay()->EnableRecording();
        Replay()->mode = ReplayManager::TypeOfReplay::Record;
        c.arrange(*Replay());
        Broadcast(Keys::PlayStarted);
        EXPECT_FALSE(Everyplay::IsRecording()) << c.name;
        EXPECT_FALSE(Replay()->IsRecording()) << c.name;
        Broadcast(Keys::LevelFinished);
        // The count runs over all cases and stays 0, as LevelFinished has no recording to end.
        EXPECT_EQ(Sessions(), 0u) << c.name;
    }
    // The log was cleared after the level was entered, so this covers just the cases: being unable
    // to record is no error.
    EXPECT_EQ(log_.Count(engine::LogType::Error) + log_.Count(engine::LogType::Exception), 0);
}

TEST_F(ReplayManagerTest, OneRecordingCoversEveryAttemptAndCarriesTheFinishingResult) {
    Enter("Level1");
    Broadcast(Keys::PlayStarted);
    EXPECT_TRUE(Replay()->IsRecording());
    // Three deaths make four attempts and four PlayStarted broadcasts, of which only the first may
    // begin a recording.
    for (int death = 0; death < 3; ++death) {
        Broadcast(Keys::HeroDied);
        Reload();
        Broadcast(Keys::PlayStarted);
        EXPECT_TRUE(Replay()->IsRecording());
        EXPECT_EQ(Sessions(), 0u) << "the reload goes on with the same recording";
    }
    // Both stars fall in the fourth attempt, while the deaths are counted across the reloads,
    // which gives 2 stars and 3 deaths in the data below.
    Broadcast(Keys::StarCollected);
    Broadcast(Keys::StarCollected);
    Broadcast(Keys::LevelFinished);

    EXPECT_FALSE(Everyplay::IsRecording());
    ASSERT_EQ(Sessions(), 1u);
    EXPECT_EQ(Data<int>(Last(), ReplayManager::StarsMetadataKey), 2);
    EXPECT_EQ(Data<int>(Last(), ReplayManager::DeathsMetadataKey), 3);
    EXPECT_EQ(Data<std::string>(Last(), ReplayManager::LevelMetadataKey), "Level1");
}

TEST_F(ReplayManagerTest, PausesWithTheGameAndAReloadWhilePausedResumes) {
    Enter("Level1");
    Broadcast(Keys::PlayStarted);
    Broadcast(Keys::GamePaused);
    EXPECT_TRUE(Everyplay::IsPaused());
    Broadcast(Keys::GameResumed);
    EXPECT_FALSE(Everyplay::IsPaused());
    EXPECT_TRUE(Replay()->IsRecording());

    // No GameResumed follows this pause. The reload and the next PlayStarted have to bring the
    // recording back, and the session count of 0 shows that it is still the same one.
    Broadcast(Keys::GamePaused);
    Reload();
    Broadcast(Keys::PlayStarted);
    EXPECT_FALSE(Everyplay::IsPaused());
    EXPECT_TRUE(Replay()->IsRecording());
    EXPECT_EQ(Sessions(), 0u);
}

TEST_F(ReplayManagerTest, ARecordingPausedAtTheLevelsEndIsStoppedWithItsResult) {
    Enter("Level2");
    Broadcast(Keys::PlayStarted);
    Broadcast(Keys::StarCollected);
    Broadcast(Keys::GamePaused);
    // Finishing comes straight after the pause, so the paused recording must be stopped and given
    // its data without being resumed first.
    Broadcast(Keys::LevelFinished);
    EXPECT_FALSE(Everyplay::IsRecording());
    ASSERT_EQ(Sessions(), 1u);
    EXPECT_EQ(Data<int>(Last(), ReplayManager::StarsMetadataKey), 1);
    EXPECT_EQ(Data<std::string>(Last(), ReplayManager::LevelMetadataKey), "Level2");
}

TEST_F(ReplayManagerTest, AQuitANewLevelOrARestartFromThePopUpEndsTheRecordingWithoutAResult) {
    const struct {
        const char* name;
        std::function<void()> leave;
    } cases[] = {
        {"quit", [this] { Broadcast(Keys::LevelQuit); }},
        {"new level", [this] { Enter("Level2"); }},
        {"restart from the pop-up", [this] {
             // The game is paused while the pop-up is open, so ResetStats has to end a paused
             // recording, unlike the reload after a death, which keeps it.
             Broadcast(Keys::GamePaused);
             scenes->ResetStats();
         }},
    };
    size_t sessions = 0;
    for (auto& c : cases) {
        // Passing through the menu makes Level1 a new visit, whichever scene the case before left
        // loaded.
        Enter("Menu");
        Enter("Level1");
        Broadcast(Keys::PlayStarted);
        ASSERT_TRUE(Replay()->IsRecording()) << c.name;
        c.leave();
        EXPECT_FALSE(Everyplay::IsRecording()) << c.name;
        // Expects 1, 2 and 3 in turn: each case ends exactly one session, and the way back through
        // the menu adds none.
        ASSERT_EQ(Sessions(), ++sessions) << c.name;
        EXPECT_TRUE(Last().developerData.empty()) << c.name;
    }
    // Goes on from the last case, the restart, so Level1 is entered again here.
    Reload();
    Broadcast(Keys::PlayStarted);
    EXPECT_TRUE(Replay()->IsRecording()) << "the restarted level records anew from its first touch";
}

TEST_F(ReplayManagerTest, PlayInTheMenuRecordsNothing) {
    Enter("Menu");
    Broadcast(Keys::PlayStarted);
    EXPECT_FALSE(Everyplay::IsRecording());
}

TEST_F(ReplayManagerTest, NoFaceCameraHereSoItNeverJoinsARecording) {
    Enter("Level1");
    // Enabling the face camera is only a wish; without an available camera the recording must
    // start without it.
    Replay()->EnableFaceCam();
    EXPECT_FALSE(Replay()->IsFaceCamAvailable());
    EXPECT_FALSE(Replay()->CanUseFaceCam());
    Broadcast(Keys::PlayStarted);
    EXPECT_TRUE(Replay()->IsRecording());
    EXPECT_FALSE(Everyplay::FaceCamIsSessionRunning());
    EXPECT_EQ(Everyplay::faceCam().sideWidth, 0) << "the overlay was never set up";
}

TEST_F(ReplayManagerTest, FaceCameraLayoutByDeviceKind) {
    const struct {
        int idiom, sideWidth, x, y;
    } cases[] = {{1, 80, 22, 22}, {0, 40, 12, 12}, {2, 40, 12, 12}};
    for (auto& c : cases) {
        Everyplay::settings().userInterfaceIdiom = c.idiom;
        Replay()->SetUpFaceCam();
        EXPECT_EQ(Everyplay::faceCam().origin, 2) << c.idiom;
        EXPECT_EQ(Everyplay::faceCam().sideWidth, c.sideWidth) << c.idiom;
        EXPECT_EQ(Everyplay::faceCam().x, c.x) << c.idiom;
        EXPECT_EQ(Everyplay::faceCam().y, c.y) << c.idiom;
    }
}
