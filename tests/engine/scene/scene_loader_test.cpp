/*
 * Requests scene loads, steps a test world frame by frame, and checks through object lookups, Ref
 * handles and the shared trace what was destroyed, built or kept. A plain load takes effect at the
 * end of the next step, so the new objects can be found after one step and their Start notes
 * appear after a second. Tests about switching begin from a running menu whose Hub outlives the
 * load, with a cleared trace, so what they read comes from the switch alone. An async load takes
 * one step more and reports through its operation object.
 */
#include <gtest/gtest.h>

#include "engine/core/application.hpp"
#include "engine/scene/scene_loader.hpp"
#include "tests/engine/scene/scene_test_types.hpp"

using namespace engine;
using namespace scene_test;

namespace {

class SceneLoaderTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        SceneLoader::Open(AMBRIX_TEST_FIXTURES "/scene_data");
    }

    // Loads and starts the menu, and keeps its hub across loads.
    void LoadMenuWithHub() {
        SceneLoader::LoadLevel("Menu");
        // The first frame ends with the load and the second runs the menu scripts' Start, so no
        // late menu note lands in the trace after it is cleared below.
        world.Run(2, 0.02f);
        Object::DontDestroyOnLoad(GameObject::Find("Hub"));
        test::Trace().clear();
    }
};

// Waits for a scene loaded in the background, then notes that it resumed.
class AsyncWaiter : public Script {
public:
    // Kept as a member so the test can read the operation while the coroutine is suspended on it.
    std::shared_ptr<AsyncOperation> op;
    bool resumed = false;
    Coroutine LoadLevel1() {
        op = SceneLoader::LoadLevelAsync("Level1");
        co_await op;
        resumed = true;
    }
};

}  // namespace

TEST_F(SceneLoaderTest, HandWrittenSceneLoadsIntoLiveObjectsWhoseScriptsRun) {
    SceneLoader::LoadLevel("Level1");
    world.Step(0.02f);
    GameObject* hero = GameObject::Find("Hero");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(SceneLoader::loadedLevel(), 1);
    EXPECT_EQ(SceneLoader::loadedLevelName(), "Level1");
    // Read after the loading step, so the distance covers just the ten frames that follow: 10 *
    // 0.02 s at 2 units per second is 0.4 units.
    float before = hero->transform()->position().x;
    world.Run(10, 0.02f);
    EXPECT_NEAR(hero->transform()->position().x - before, 2 * 0.2f, 1e-4f) << "its mover runs at 2 units per second";
    EXPECT_EQ(TraceOf("Start"), (std::vector<std::string>{"Level.Start", "Hero.Start", "Door.Start"}));
}

TEST_F(SceneLoaderTest, LoadHappensAtTheEndOfTheFrameThatAsked) {
    LoadMenuWithHub();
    // Records what a script sees straight after its own request, while its Update is still
    // running; `asked` keeps later frames from requesting again.
    struct Asker : Script {
        bool asked = false;
        bool titleAfterAsking = false;
        void Update() override {
            if (asked) return;
            asked = true;
            SceneLoader::LoadLevel("Level1");
            titleAfterAsking = GameObject::Find("Title") != nullptr;
        }
    };
    auto* asker = GameObject::Find("Hub")->AddComponent<Asker>();
    world.Step(0.02f);
    EXPECT_TRUE(asker->titleAfterAsking) << "nothing is unloaded inside the script's call";
    EXPECT_EQ(GameObject::Find("Title"), nullptr);
    EXPECT_NE(GameObject::Find("Hero"), nullptr);
}

TEST_F(SceneLoaderTest, SceneSwitchKeepsPersistentObjectsAndDestroysTheRest) {
    LoadMenuWithHub();
    // A Ref compares equal to null once its object is destroyed, so both handles can be checked
    // after the switch, where a raw pointer would dangle.
    Ref<GameObject> hub = GameObject::Find("Hub");
    Ref<GameObject> title = GameObject::Find("Title");
    SceneLoader::LoadLevel("Level1");
    world.Step(0.02f);
    EXPECT_TRUE(hub);
    EXPECT_EQ(title, nullptr);
    // The old scene is torn down first, then each new object gets Awake and OnEnable before the
    // next one does, and the surviving Hub hears of level 1 last. "linked" shows that references
    // between objects were set before Awake. Start is absent because it waits for the next step.
    std::vector<std::string> expected = {"Title.OnDisable", "Title.OnDestroy", "Level.Awake", "Level.OnEnable",
                                         "Hero.Awake linked", "Hero.OnEnable", "Door.Awake linked", "Door.OnEnable",
                                         "Hub.OnLevelWasLoaded 1"};
    EXPECT_EQ(test::Trace(), expected);
    world.Step(0.02f);
    EXPECT_EQ(TraceOf("Start"), (std::vector<std::string>{"Level.Start", "Hero.Start", "Door.Start"}));
}

TEST_F(SceneLoaderTest, ObjectsMadeDuringTheOldSceneGoWithIt) {
    LoadMenuWithHub();
    Ref<GameObject> spawned = GameObject::Create("Spawned");
    Ref<GameObject> child = GameObject::Create("HubChild");
    child->transform()->SetParent(GameObject::Find("Hub")->transform());
    SceneLoader::LoadLevel("Level1");
    world.Step(0.02f);
    EXPECT_EQ(spawned, nullptr);
    EXPECT_TRUE(child) << "a child of a persistent object survives with it";
}

TEST_F(SceneLoaderTest, NamesOutsideTheBuildListAreRefusedAndChangeNothing) {
    LoadMenuWithHub();
    // Names must match the build list exactly: a scene's file path or a different letter case is
    // refused like an unknown name.
    for (const char* name : {"Nowhere", "scenes/level1.json", "level1", ""}) {
        SCOPED_TRACE(name);
        // Cleared for each name, so an error left by the previous round can't satisfy the check.
        log.Clear();
        SceneLoader::LoadLevel(name);
        EXPECT_EQ(SceneLoader::LoadLevelAsync(name), nullptr);
        world.Step(0.02f);
        EXPECT_TRUE(log.Contains(LogType::Error, std::string("Level '") + name + "' couldn't be loaded because it has not been added to the build list"));
        EXPECT_NE(GameObject::Find("Title"), nullptr);
        EXPECT_EQ(SceneLoader::loadedLevelName(), "Menu");
        EXPECT_EQ(SceneLoader::loadedLevel(), 0);
    }
    // The build list holds two scenes, with indexes 0 and 1, so 2 is the first index past its end.
    SceneLoader::LoadLevel(2);
    world.Step(0.02f);
    EXPECT_EQ(SceneLoader::loadedLevel(), 0);
    EXPECT_TRUE(log.Contains(LogType::Error, "Level 2 couldn't be loaded because it is not in the build list"));
}

TEST_F(SceneLoaderTest, AsyncLoadCompletesOnALaterFrameAndTheWaitingCoroutineResumes) {
    LoadMenuWithHub();
    auto* waiter = GameObject::Find("Hub")->AddComponent<AsyncWaiter>();
    waiter->StartCoroutine(waiter->LoadLevel1());
    // StartCoroutine runs the body up to its first co_await at once, so the operation exists
    // before any frame has passed.
    ASSERT_NE(waiter->op, nullptr);
    world.Step(0.02f);
    EXPECT_FALSE(waiter->op->isDone) << "never done in the frame that asked";
    EXPECT_NE(GameObject::Find("Title"), nullptr);
    world.Step(0.02f);
    EXPECT_TRUE(waiter->op->isDone);
    EXPECT_FLOAT_EQ(waiter->op->progress, 1);
    EXPECT_EQ(SceneLoader::loadedLevelName(), "Level1");
    EXPECT_NE(GameObject::Find("Hero"), nullptr);
    // The load completes at the end of this step, after the coroutine had its turn, so the waiter
    // resumes one step later.
    EXPECT_FALSE(waiter->resumed);
    world.Step(0.02f);
    EXPECT_TRUE(waiter->resumed);
}

TEST_F(SceneLoaderTest, AsyncLoadWaitsWhileActivationIsHeldBack) {
    LoadMenuWithHub();
    auto op = SceneLoader::LoadLevelAsync("Level1");
    // Must be set before the world steps, since an unhindered load would be finished after two
    // frames; five frames then show that it stays at 0.9.
    op->allowSceneActivation = false;
    world.Run(5, 0.02f);
    EXPECT_FALSE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_NE(GameObject::Find("Title"), nullptr);
    op->allowSceneActivation = true;
    world.Run(2, 0.02f);
    EXPECT_TRUE(op->isDone);
    EXPECT_NE(GameObject::Find("Hero"), nullptr);
}

TEST_F(SceneLoaderTest, OfSeveralRequestsInOneFrameTheLastIsLoaded) {
    LoadMenuWithHub();
    SceneLoader::LoadLevel("Level1");
    SceneLoader::LoadLevel("Menu");
    world.Step(0.02f);
    EXPECT_EQ(SceneLoader::loadedLevelName(), "Menu");
    EXPECT_TRUE(TraceOf("Hero").empty()) << "the scene asked for first is never built";
    // The trace was cleared after the first menu load, so this single Awake belongs to the reload.
    EXPECT_EQ(TraceOf("Title.Awake").size(), 1u);
}

TEST_F(SceneLoaderTest, ReloadingTheSameSceneMakesFreshObjects) {
    SceneLoader::LoadLevel("Level1");
    world.Step(0.02f);
    Ref<GameObject> first = GameObject::Find("Hero");
    SceneLoader::LoadLevel(SceneLoader::loadedLevelName());
    world.Step(0.02f);
    EXPECT_EQ(first, nullptr);
    ASSERT_NE(GameObject::Find("Hero"), nullptr);
    // The first Hero moved 2 * 0.02 = 0.04 units in the second step before it was replaced; the
    // exact start position shows that the new one was built from the file.
    EXPECT_EQ(GameObject::Find("Hero")->transform()->localPosition(), Vector3(1, 2, 0));
    // Level, Hero and Door carry one probe each; a larger count would mean objects left over from
    // the first load.
    EXPECT_EQ(world.FindObjectsOfType<SceneTestProbe>().size(), 3u);
}

TEST_F(SceneLoaderTest, LoadingWithoutAnOpenDataFolderIsAnError) {
    SceneLoader::Open(AMBRIX_TEST_FIXTURES "/scene_data");
    EXPECT_THROW(SceneLoader::Open(AMBRIX_TEST_FIXTURES), DataError) << "a folder without mainData";
    EXPECT_EQ(SceneLoader::manifest().buildList.size(), 2u) << "a refused folder leaves the open one";
}
