/*
 * Takes the hub object through its life: waking up, answering for its managers, giving way to the
 * hub already stored, and pausing the game. Hubs are made inside a world batch, which puts off
 * waking until the batch ends, so some tests open the batch by hand to look at the state before
 * it. What the hub announces is heard by probes that write their labels to one shared list. The
 * paused flag and the stored hub are reached through static members, so a test needs a woken hub
 * before it listens or broadcasts.
 */
#include <gtest/gtest.h>

#include "engine/core/application.hpp"
#include "engine/core/gc.hpp"
#include "engine/kits/crash_reporting.hpp"
#include "engine/scene/scene_reader.hpp"
#include "game/core/bundle_version_bindings.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/notifications_key_provider.hpp"
#include "tests/game/core/game_core_fixture.hpp"

using engine::GameObject;
using game::GameManager;
using game::NotificationsKeyProvider;
using namespace game_test;

namespace {

class GameManagerTest : public GameCoreFixture {
protected:
    // A probe that hears the name on the stored hub.
    Probe* Hear(std::string_view name, const std::string& label) {
        // Call this after the hub has woken: until then the getter below answers null and there is
        // nothing to register the probe with.
        Probe* probe = MakeProbe(label);
        GameManager::GetNotificationManager()->AddListener(name, probe->Listener());
        return probe;
    }
};

// The null check is needed because on a hub without the component both sides would be null and
// compare equal.
template <class T>
bool Answers(T* (*getter)(), GameObject* hub) {
    return getter() != nullptr && getter() == hub->GetComponent<T>();
}

// MakeHub adds just GameManager and ReplayManager by name, so for a hub made that way this also
// shows that the other managers came along with them.
void ExpectManagersOf(GameObject* hub) {
    EXPECT_TRUE(Answers(GameManager::GetNotificationManager, hub));
    EXPECT_TRUE(Answers(GameManager::GetInputManager, hub));
    EXPECT_TRUE(Answers(GameManager::GetSceneManager, hub));
    EXPECT_TRUE(Answers(GameManager::GetLevelManager, hub));
    EXPECT_TRUE(Answers(GameManager::GetAudioManager, hub));
    EXPECT_TRUE(Answers(GameManager::GetSocialManager, hub));
    EXPECT_TRUE(Answers(GameManager::GetAnalyticsManager, hub));
    EXPECT_TRUE(Answers(GameManager::GetTranslationManager, hub));
    EXPECT_TRUE(Answers(GameManager::GetReplayManager, hub));
}

}  // namespace

TEST_F(GameManagerTest, WakeUpSetsUpTheHub) {
    // Set away from the expected value first, as the setting is static and an earlier hub may have
    // left it at NeverSleep.
    engine::Screen::sleepTimeout = engine::Screen::SystemSetting;
    GameObject* hub = MakeHub(world);
    auto* manager = hub->GetComponent<GameManager>();

    EXPECT_EQ(GameManager::Instance(), manager);
    EXPECT_EQ(hub->scene(), engine::kPersistentScene);
    EXPECT_EQ(engine::Screen::sleepTimeout, engine::Screen::NeverSleep);
    EXPECT_EQ(engine::CrashReporting::projectId(), GameManager::CrashReportingProjectId);
    EXPECT_EQ(engine::CrashReporting::version(), game::BundleVersionBindings::GetBundleVersion());
    EXPECT_EQ(engine::CrashReporting::text(), "");

    ExpectManagersOf(hub);
}

TEST_F(GameManagerTest, NotificationsSwitchThePausedFlag) {
    GameObject* hub = MakeHub(world);
    // The order counts. The flag starts false and each step begins from what the one before left,
    // so all four are real changes: true, false, true, false.
    const struct {
        std::string_view name;
        bool paused;
    } steps[] = {
        {NotificationsKeyProvider::GamePaused, true},
        {NotificationsKeyProvider::GameResumed, false},
        {NotificationsKeyProvider::LevelCompleted, true},
        {NotificationsKeyProvider::GameResumed, false},
    };
    for (auto& step : steps) {
        GameManager::GetNotificationManager()->Broadcast(step.name, hub->transform());
        EXPECT_EQ(GameManager::paused, step.paused) << step.name;
    }
}

TEST_F(GameManagerTest, GettersBeforeWakeUpAnswerNullButTranslationManagerFindsTheHub) {
    // While the batch is open the components exist but have not woken, which is the state these
    // getters are asked in.
    world.BeginBatch();
    GameObject* hub = GameObject::Create("Hub");
    hub->AddComponent<GameManager>();
    hub->AddComponent<game::ReplayManager>();

    EXPECT_EQ(GameManager::GetNotificationManager(), nullptr);
    EXPECT_EQ(GameManager::GetInputManager(), nullptr);
    EXPECT_EQ(GameManager::GetSceneManager(), nullptr);
    EXPECT_EQ(GameManager::GetLevelManager(), nullptr);
    EXPECT_EQ(GameManager::GetAudioManager(), nullptr);
    EXPECT_EQ(GameManager::GetSocialManager(), nullptr);
    EXPECT_EQ(GameManager::GetAnalyticsManager(), nullptr);
    EXPECT_EQ(GameManager::GetReplayManager(), nullptr);
    // This has to be asked before the batch ends; afterwards the other getters answer as well and
    // the difference is gone.
    EXPECT_TRUE(Answers(GameManager::GetTranslationManager, hub));
    world.EndBatch();
}

TEST_F(GameManagerTest, InstanceBeforeWakeUpFindsTheHubAndTheSetUpRunsOnce) {
    world.BeginBatch();
    GameObject* hub = GameObject::Create("Hub");
    auto* manager = hub->AddComponent<GameManager>();
    EXPECT_EQ(GameManager::Instance(), manager);
    // Finding the hub early does not set it up. That is left to the wake-up at the end of the
    // batch, after which the flag is true.
    EXPECT_FALSE(manager->initialised);
    world.EndBatch();

    EXPECT_TRUE(manager->initialised);
    EXPECT_EQ(hub->scene(), engine::kPersistentScene);
    auto& listeners = GameManager::GetNotificationManager()->listeners;
    // One listener for each name is the sign of a single set-up, as a second run would register
    // the manager again. This hub has no ReplayManager, which would also listen for GamePaused and
    // make that count two.
    EXPECT_EQ(listeners.find(NotificationsKeyProvider::GamePaused)->second.size(), 1u);
    EXPECT_EQ(listeners.find(NotificationsKeyProvider::LevelCompleted)->second.size(), 1u);
}

// The scene loader is not there yet: the load is done as it will do it, at the end of a frame, destroying the
// old scene and making the new one's objects in one batch.
TEST_F(GameManagerTest, SecondHubOfALoadedSceneRemovesItself) {
    GameObject* first = MakeHub(world);
    // An ordinary object to compare with: it must go with its scene while the first hub, moved to
    // the persistent scene, stays.
    GameObject* sceneObject = GameObject::Create("Level object");
    world.Step(0.02f);

    engine::Ref<GameObject> second;
    engine::Ref<Probe> onSecond;
    world.RunAtEndOfFrame([&] {
        world.DestroyScene(world.activeScene());
        world.SetActiveScene(world.NewSceneId());
        second = MakeHub(world, "Hub of the new scene");
        onSecond = second->AddComponent<Probe>();
        onSecond->label = "second";
        // The probe sits on the hub that is about to remove itself. If its listener stayed behind,
        // the broadcast below would be heard and the count would be three instead of two.
        GameManager::GetNotificationManager()->AddListener(NotificationsKeyProvider::GamePaused, onSecond->Listener());
    });
    // Taken while the object is still alive. The next step destroys it, and only the reference can
    // be asked about it after that.
    engine::Ref<GameObject> sceneRef(sceneObject);
    world.Step(0.02f);

    EXPECT_TRUE(sceneRef == nullptr);
    EXPECT_TRUE(second == nullptr);
    EXPECT_TRUE(onSecond == nullptr);
    EXPECT_EQ(GameManager::Instance(), first->GetComponent<GameManager>());
    ExpectManagersOf(first);

    GameManager::GetNotificationManager()->Broadcast(NotificationsKeyProvider::GamePaused, first->transform());
    EXPECT_TRUE(Heard().empty());
    auto& paused = GameManager::GetNotificationManager()->listeners.find(NotificationsKeyProvider::GamePaused)->second;
    EXPECT_EQ(paused.size(), 2u) << "only the first hub's GameManager and ReplayManager";
}

TEST_F(GameManagerTest, MissingManagerAnswersNullAndIsLookedUpAgain) {
    GameObject* hub = MakeHub(world);
    // Asked before the removal, so that any answer the getter keeps is filled in. The null that
    // follows shows it does not hold on to a destroyed manager.
    ASSERT_NE(GameManager::GetAudioManager(), nullptr);
    engine::Object::DestroyImmediate(hub->GetComponent<game::AudioManager>());
    EXPECT_EQ(GameManager::GetAudioManager(), nullptr);
    auto* replacement = hub->AddComponent<game::AudioManager>();
    EXPECT_EQ(GameManager::GetAudioManager(), replacement);
}

struct BackgroundCase {
    const char* name;
    std::vector<int> messageFrames;  // quarter-second frames after wake-up at which a pause message arrives
    bool pausedBefore;
    // How many GamePaused broadcasts the whole sequence brings, not how many messages arrive.
    int pauses;
};

void PrintTo(const BackgroundCase& c, std::ostream* os) { *os << c.name; }

class BackgroundPause : public GameManagerTest, public ::testing::WithParamInterface<BackgroundCase> {};

// The threshold is 3 s: 12 frames of 0.25 s.
const BackgroundCase kBackgroundCases[] = {
    {"ExactlyTheThresholdAfterWakeUp", {12}, false, 0},
    {"LongerThanTheThresholdAfterWakeUp", {13}, false, 1},
    {"ExactlyTheThresholdAfterTheLastMessage", {2, 14}, false, 0},
    {"LongerThanTheThresholdAfterTheLastMessage", {2, 15}, false, 1},
    {"AlreadyPaused", {13}, true, 0},
    {"BackAndForthAfterALongPlay", {40, 41}, false, 1},
};

// The stretch is measured from the last message, or from wake-up. With {2, 15} the messages come
// at 0.5 s and 3.75 s, 3.25 s apart, so the second one pauses. With {40, 41} the first pauses
// after 10 s and the second, 0.25 s later, adds nothing.
TEST_P(BackgroundPause, PausesOnlyAfterAStretchOfPlay) {
    const BackgroundCase& c = GetParam();
    MakeHub(world);
    Hear(NotificationsKeyProvider::GamePaused, "paused");
    GameManager::paused = c.pausedBefore;
    int frame = 0;
    // The frame counter runs on from one message to the next, so the entries are frames since
    // wake-up and must ascend; they are not gaps.
    for (int at : c.messageFrames) {
        for (; frame < at; ++frame) world.Step(0.25f);
        // Even frames send true and odd ones false. The case at 13 pauses on false and the one at
        // 40 on true, so the message's value does not decide.
        world.SendApplicationPause(frame % 2 == 0);
    }
    EXPECT_EQ(int(Heard().size()), c.pauses);
    // The time is renewed by messages that pause nothing, too. Multiples of 0.25 add up without
    // rounding, which allows the exact comparison.
    EXPECT_EQ(GameManager::Instance()->lastFocusTime, frame * 0.25f);
}

INSTANTIATE_TEST_SUITE_P(GameManager, BackgroundPause, ::testing::ValuesIn(kBackgroundCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameManagerTest, CollectionIsRequestedEveryThirtiethFrame) {
    MakeHub(world);
    std::vector<int> requested;
    for (int frame = 0; frame <= 61; ++frame) {
        // The request count is process-wide, so a frame is judged by the change across its own
        // step and not by the total.
        int before = engine::GC::CollectRequests();
        world.Step(0.02f);
        if (engine::GC::CollectRequests() != before) requested.push_back(frame);
    }
    EXPECT_EQ(requested, (std::vector<int>{0, 30, 60}));
}

TEST_F(GameManagerTest, SetPaused) {
    // The rows are not symmetric: pausing a paused game is silent, while unpausing is announced
    // even when the flag was already clear.
    const struct {
        bool before;
        bool value;
        std::vector<std::string> heard;
        bool after;
    } cases[] = {
        {false, true, {"paused"}, true},
        {true, true, {}, true},
        {true, false, {"unpaused"}, false},
        {false, false, {"unpaused"}, false},
    };
    MakeHub(world);
    Hear(NotificationsKeyProvider::GamePaused, "paused");
    Hear(NotificationsKeyProvider::GameUnpaused, "unpaused");
    for (auto& c : cases) {
        Heard().clear();
        // Written straight to the flag, so that setting up a row sends no notification of its own.
        GameManager::paused = c.before;
        GameManager::Instance()->SetPaused(c.value);
        EXPECT_EQ(Heard(), c.heard) << c.before << " " << c.value;
        EXPECT_EQ(GameManager::paused, c.after) << c.before << " " << c.value;
    }
}

TEST_F(GameManagerTest, HubSceneLoadsAndItsManagersAnswer) {
    const engine::DataFolder data(AMBRIX_TEST_FIXTURES "/game_core");
    const std::string file = "scenes/hub.json";
    std::vector<GameObject*> roots = engine::SceneReader(data, file).Build(data.ReadJson(file, engine::kSceneFormat));
    ASSERT_EQ(roots.size(), 1u);
    GameObject* hub = roots[0];
    world.Step(0.02f);

    EXPECT_EQ(log_.Count(engine::LogType::Error), 0);
    EXPECT_EQ(hub->components().size(), 11u) << "the transform and ten components, none added twice";
    EXPECT_EQ(GameManager::Instance(), hub->GetComponent<GameManager>());
    ExpectManagersOf(hub);

    // The value the scene file stores, unlike the 3 s of a hub made in code, so stored fields are
    // seen to survive the set-up.
    EXPECT_EQ(GameManager::Instance()->backgroundPauseThreshold, 5);
    EXPECT_TRUE(GameManager::GetLevelManager()->IsUnlocked(3));
    EXPECT_EQ(int(GameManager::GetInputManager()->obstacleMask), 2560) << "start-up replaces the stored mask";
}
