/*
 * Checks the frame loop: when objects are woken, started, updated and destroyed, in which order,
 * and what happens when scripts or systems change things while a frame runs. Traced scripts append
 * a label and a message name to one shared list, which the tests compare with the expected
 * sequence after calling Step with a chosen frame time. The last test leaves scripts aside and
 * follows systems by the letters they write to a log.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <utility>

#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "tests/support/trace.hpp"

using namespace engine;
using test::Trace;
using test::TraceScript;

namespace {

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The list is shared by the whole program, so entries from an earlier test would otherwise
        // show up in this one.
        Trace().clear();
        Debug::SetStderrEnabled(false);
    }
    void TearDown() override { Debug::SetStderrEnabled(true); }
    World world;
};

// Keeps the entries that start with the prefix, in their original order. Callers that want one
// script's messages include the dot, so that "c." does not also match a longer label beginning
// with c.
std::vector<std::string> Only(const std::string& prefix) {
    std::vector<std::string> out;
    for (auto& t : Trace())
        if (t.rfind(prefix, 0) == 0) out.push_back(t);
    return out;
}

}  // namespace

TEST_F(WorldTest, RefIsNullOnlyAfterDeferredDestroyIsCarriedOut) {
    auto* go = GameObject::Create("doomed");
    auto* script = go->AddComponent<TraceScript>();
    Ref<GameObject> goRef(go);
    Ref<TraceScript> scriptRef(script);
    // Just marks the object. Until the frame has run, Refs to it hold and a search by name still
    // finds it; afterwards the Refs to the object and to its script are both null.
    Object::Destroy(go);
    EXPECT_TRUE(goRef) << "Destroy waits for the end of the frame";
    EXPECT_EQ(GameObject::Find("doomed"), go);
    world.Step(0.02f);
    EXPECT_TRUE(goRef == nullptr);
    EXPECT_TRUE(scriptRef == nullptr);
    EXPECT_EQ(GameObject::Find("doomed"), nullptr);
}

TEST_F(WorldTest, DestroyImmediateAndDelayedDestroy) {
    auto* a = GameObject::Create("a");
    Ref<GameObject> ra(a);
    Object::DestroyImmediate(a);
    EXPECT_TRUE(ra == nullptr);

    auto* b = GameObject::Create("b");
    Ref<GameObject> rb(b);
    // Frames of 0.02 bring the time to 0.02, 0.04 and 0.06, so the delay of 0.05 has passed in the
    // third frame and not before.
    Object::Destroy(b, 0.05f);
    world.Step(0.02f);
    world.Step(0.02f);
    EXPECT_TRUE(rb);
    world.Step(0.02f);
    EXPECT_TRUE(rb == nullptr);
}

TEST_F(WorldTest, DestroyingParentDestroysChildrenWithMessages) {
    auto* parent = test::MakeTraced("p");
    auto* child = test::MakeTraced("c");
    child->transform()->SetParent(parent->transform());
    Ref<GameObject> rc(child->gameObject());
    Object::Destroy(parent->gameObject());
    world.Step(0.02f);
    EXPECT_TRUE(rc == nullptr);
    auto c = Only("c.");
    // Must stop the test on failure, because the index below would wrap around with fewer than two
    // entries.
    ASSERT_GE(c.size(), 2u);
    EXPECT_EQ(c[c.size() - 2], "c.OnDisable");
    EXPECT_EQ(c.back(), "c.OnDestroy");
}

TEST_F(WorldTest, BatchWakesEveryObjectBeforeAnyStart) {
    // While the batch is open, new objects exist and can be found but receive no messages. Once it
    // is closed they are woken in creation order, each with Awake and then OnEnable, and no Start
    // comes before the last of them is awake.
    world.BeginBatch();
    auto* a = test::MakeTraced("a");
    auto* b = test::MakeTraced("b");
    EXPECT_EQ(FindObjectOfType<TraceScript>(), a) << "found before it is awake";
    EXPECT_TRUE(Trace().empty());
    world.EndBatch();
    world.Step(0.02f);
    std::vector<std::string> head(Trace().begin(), Trace().begin() + 6);
    EXPECT_EQ(head, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "a.Start", "b.Start"}));
    (void)b;
}

TEST_F(WorldTest, FrameOrderOverTwoFramesWithTwoFixedSteps) {
    auto* s = test::MakeTraced("s");
    (void)s;
    world.Step(0.04f);
    world.Step(0.04f);
    // Each frame of 0.04 holds two fixed steps, which run ahead of Update. Start comes once,
    // before the first fixed step, so the second frame begins directly with FixedUpdate.
    std::vector<std::string> expected = {"s.Awake",       "s.OnEnable",    "s.Start",      "s.FixedUpdate",
                                         "s.FixedUpdate", "s.Update",      "s.LateUpdate", "s.FixedUpdate",
                                         "s.FixedUpdate", "s.Update",      "s.LateUpdate"};
    EXPECT_EQ(Trace(), expected);
}

TEST_F(WorldTest, ShortFramesRunNoFixedStepUntilTheAccumulatorFills) {
    test::MakeTraced("s");
    world.Step(0.015f);
    EXPECT_TRUE(Only("s.FixedUpdate").empty());
    // Time left over from the first frame is kept: 0.015 is too short for a fixed step of 0.02,
    // but 0.03 in total holds one.
    world.Step(0.015f);
    EXPECT_EQ(Only("s.FixedUpdate").size(), 1u);
}

TEST_F(WorldTest, DeltaTimeIsCappedAndScaled) {
    // A very long frame is cut to the maximum for deltaTime, while the unscaled value keeps the
    // full second. In the next frame half speed turns 0.1 into 0.05.
    world.Step(1.0f);
    EXPECT_FLOAT_EQ(Time::deltaTime, Time::maximumDeltaTime);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime, 1.0f);
    Time::timeScale = 0.5f;
    world.Step(0.1f);
    EXPECT_FLOAT_EQ(Time::deltaTime, 0.05f);
    EXPECT_EQ(Time::frameCount, 2);
}

namespace {
class Spawner : public Script {
public:
    void Update() override {
        // The pointer doubles as a flag, so later frames do not make another object.
        if (!spawned) spawned = test::MakeTraced("late");
    }
    TraceScript* spawned = nullptr;
};
}  // namespace

TEST_F(WorldTest, ScriptMadeDuringUpdateStartsBeforeItsFirstUpdate) {
    GameObject::Create("spawner")->AddComponent<Spawner>();
    world.Step(0.02f);
    // Made during Update: woken at once, started before LateUpdate of the same frame.
    EXPECT_EQ(Only("late."), (std::vector<std::string>{"late.Awake", "late.OnEnable", "late.Start", "late.LateUpdate"}));
    world.Step(0.02f);
    auto late = Only("late.");
    // The first four entries belong to the frame that made the script. It gets no Update there, so
    // its first full frame opens with the fixed step at index 4.
    EXPECT_EQ(late[4], "late.FixedUpdate");
}

TEST_F(WorldTest, DisabledScriptGetsNoUpdatesAndStartWaitsForEnable) {
    auto* s = test::MakeTraced("g");
    // Switched off before a frame has run, so Start is still owed. Switching it on brings OnEnable
    // but no second Awake, and Start then comes ahead of the first updates.
    s->SetEnabled(false);
    world.Step(0.02f);
    EXPECT_EQ(Only("g."), (std::vector<std::string>{"g.Awake", "g.OnEnable", "g.OnDisable"}));
    Trace().clear();
    s->SetEnabled(true);
    world.Step(0.02f);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"g.OnEnable", "g.Start", "g.FixedUpdate", "g.Update", "g.LateUpdate"}));
}

TEST_F(WorldTest, InactiveObjectIsNotWokenUntilActivated) {
    auto* go = GameObject::Create("g");
    go->SetActive(false);
    // Set ahead of AddComponent, because the new script takes its label from here. The label
    // changes to "s" before the object is activated, yet the messages still say "g", so the script
    // has kept the one it was made with.
    test::NextLabel() = "g";
    go->AddComponent<TraceScript>();
    test::NextLabel() = "s";
    world.Step(0.02f);
    EXPECT_TRUE(Trace().empty());
    EXPECT_EQ(GameObject::Find("g"), nullptr);
    EXPECT_EQ(FindObjectOfType<TraceScript>(), nullptr);
    // Waking does not wait for a frame: Awake and OnEnable are there right after the call.
    go->SetActive(true);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"g.Awake", "g.OnEnable"}));
}

namespace {
// These differ from TraceScript just in the order number they are registered with. The lower
// number runs first, and a plain TraceScript falls between -50 and 50.
class Early : public TraceScript {};
class Late : public TraceScript {};
AMBRIX_COMPONENT(Early, -50);
AMBRIX_COMPONENT(Late, 50);

class Thrower : public Script {
public:
    void Update() override { throw std::runtime_error("update failed"); }
};
}  // namespace

TEST_F(WorldTest, ExecutionOrderThenCreationOrder) {
    test::NextLabel() = "l";
    // Created in the reverse of the expected order, so creation order alone could not produce the
    // result.
    GameObject::Create("l")->AddComponent<Late>();
    test::MakeTraced("p");
    test::NextLabel() = "e";
    GameObject::Create("e")->AddComponent<Early>();
    test::NextLabel() = "s";
    world.Step(0.02f);
    std::vector<std::string> updates;
    // The dot in the ending matters: without it FixedUpdate and LateUpdate would match as well.
    for (auto& t : Trace())
        if (t.ends_with(".Update")) updates.push_back(t);
    EXPECT_EQ(updates, (std::vector<std::string>{"e.Update", "p.Update", "l.Update"}));
}

namespace {
// Registered, so the loop knows which frame messages each type handles.
class UpdateOnly : public Script {
public:
    int updates = 0, pauses = 0;
    void Update() override { ++updates; }
    void OnApplicationPause(bool) override { ++pauses; }
};
// Handles no message of the frame loop, so the pause message is what shows that the world still
// knows it.
class NoFrameHandlers : public Script {
public:
    int pauses = 0;
    void OnApplicationPause(bool) override { ++pauses; }
};
AMBRIX_COMPONENT(UpdateOnly);
AMBRIX_COMPONENT(NoFrameHandlers);
}  // namespace

TEST_F(WorldTest, ScriptsWithoutFrameHandlersStillGetTheOtherMessages) {
    auto* updating = GameObject::Create("u")->AddComponent<UpdateOnly>();
    auto* quiet = GameObject::Create("q")->AddComponent<NoFrameHandlers>();
    world.Step(0.02f);
    world.Step(0.02f);
    // Must reach both scripts, including the one for which the two frames had nothing to call.
    world.SendApplicationPause(true);
    EXPECT_EQ(updating->updates, 2);
    EXPECT_EQ(updating->pauses, 1);
    EXPECT_EQ(quiet->pauses, 1);
}

TEST_F(WorldTest, ThrowingScriptIsLoggedAndTheFrameGoesOn) {
    LogCapture log;
    // Created before the good script, so the exception comes while that one is still waiting for
    // its Update. Two frames give two log entries: a script that throws is called again in the
    // next frame.
    GameObject::Create("bad")->AddComponent<Thrower>();
    test::MakeTraced("good");
    world.Step(0.02f);
    world.Step(0.02f);
    EXPECT_EQ(log.Count(LogType::Exception), 2);
    EXPECT_TRUE(log.Contains(LogType::Exception, "update failed"));
    EXPECT_EQ(Only("good.Update").size(), 2u);
}

TEST_F(WorldTest, DontDestroyOnLoadSurvivesSceneDestruction) {
    auto* keep = GameObject::Create("keep");
    auto* child = GameObject::Create("child");
    child->transform()->SetParent(keep->transform());
    // Called on the parent alone, yet the child moves to the persistent scene with it.
    Object::DontDestroyOnLoad(keep);
    auto* lose = GameObject::Create("lose");
    Ref<GameObject> rk(keep), rc(child), rl(lose);
    // Takes effect at once; the Refs are checked without a frame in between.
    world.DestroyScene(world.activeScene());
    EXPECT_TRUE(rk);
    EXPECT_TRUE(rc);
    EXPECT_TRUE(rl == nullptr);
    EXPECT_EQ(child->scene(), kPersistentScene);
}

namespace {
// What a system does to the list while it runs, and what the pass and the next pass then run.
struct SystemChange {
    const char* name;
    std::function<void(World&, std::map<std::string, int>&, std::string&)> change;  // made by system "b"
    // One letter for each system that ran, in order. The first string is the frame in which "b"
    // makes its change, the second is the frame after.
    std::string pass, nextPass;
};
}  // namespace

TEST_F(WorldTest, SystemsChangedWhileAPassRuns) {
    // A removed system that has not had its turn is skipped at once: taking out "c" gives "ab".
    // One added to the running phase waits for the next pass, while one added to Render still runs
    // in the same frame, since that phase comes later. Capital letters mark a system in another
    // phase or one that came back.
    const SystemChange cases[] = {
        {"nothing", [](World&, auto&, auto&) {}, "abc", "abc"},
        {"removes itself", [](World& w, auto& ids, auto&) { w.RemoveSystem(ids["b"]); }, "abc", "ac"},
        {"removes a later one", [](World& w, auto& ids, auto&) { w.RemoveSystem(ids["c"]); }, "ab", "ab"},
        {"removes an earlier one", [](World& w, auto& ids, auto&) { w.RemoveSystem(ids["a"]); }, "abc", "bc"},
        {"adds one", [](World& w, auto& ids, std::string& log) { ids["d"] = w.AddSystem(Phase::Animation, [&log] { log += 'd'; }); },
         "abc", "abcd"},
        {"adds one to another phase", [](World& w, auto& ids, std::string& log) { ids["d"] = w.AddSystem(Phase::Render, [&log] { log += 'D'; }); },
         "abcD", "abcD"},
        {"removes itself and comes back", [](World& w, auto& ids, std::string& log) {
             // The system that comes back is a new entry with a new id. It joins at the end and
             // not in its old place, so the next pass reads "acB".
             w.RemoveSystem(ids["b"]);
             ids["b"] = w.AddSystem(Phase::Animation, [&log] { log += 'B'; });
         }, "abc", "acB"},
    };
    for (const SystemChange& c : cases) {
        World w;
        std::string log;
        // Captured by reference, so "b" can look up the id of "c", which is added after it.
        std::map<std::string, int> ids;
        bool changed = false;
        ids["a"] = w.AddSystem(Phase::Animation, [&] { log += 'a'; });
        ids["b"] = w.AddSystem(Phase::Animation, [&, c] {
            log += 'b';
            // exchange returns the old value and sets the flag, so the change is made in the first
            // run of "b" and not repeated in the next pass.
            if (!std::exchange(changed, true)) c.change(w, ids, log);
        });
        w.AddSystem(Phase::Physics, [&] { log += 'p'; });
        ids["c"] = w.AddSystem(Phase::Animation, [&] { log += 'c'; });
        w.Step(0.01f);  // no fixed step: the physics system does not run
        EXPECT_EQ(log, c.pass) << c.name;
        log.clear();
        // Together with the first 0.01 this makes 0.015, still less than one fixed step, so no "p"
        // may appear in this pass either.
        w.Step(0.005f);
        EXPECT_EQ(log, c.nextPass) << c.name;
    }
}
