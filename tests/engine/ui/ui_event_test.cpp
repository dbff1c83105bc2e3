/*
 * Checks what an event does when invoked: persistent calls, which name a target and a method and
 * carry a stored argument, run first in the order they were added, and runtime listeners follow.
 * The probe writes down the calls that reach it, so comparing its list shows the order, the
 * arguments and what was skipped. Other tests change the event during an invoke, destroy a target,
 * name a method that doesn't exist or let a call throw.
 */
#include <gtest/gtest.h>

#include "engine/core/world.hpp"
#include "engine/ui/button.hpp"
#include "tests/engine/ui/call_probe.hpp"

using namespace engine;
using test::CallProbe;

namespace {

// Leaves the argument fields at their defaults; a test fills in the one its mode reads.
PersistentCall Call(Component* target, const char* method, PersistentListenerMode mode = PersistentListenerMode::Void) {
    PersistentCall call;
    call.target = target;
    call.methodName = method;
    call.mode = mode;
    return call;
}

class UIEventTest : public ::testing::Test {
protected:
    // Some tests cause errors on purpose, so the log is kept off stderr while they run.
    void SetUp() override { Debug::SetStderrEnabled(false); }
    void TearDown() override { Debug::SetStderrEnabled(true); }
    // Must stay above the probe, whose initializer creates a game object and so needs a world to
    // exist.
    World world;
    CallProbe* probe = GameObject::Create("probe")->AddComponent<CallProbe>();
};

}  // namespace

TEST_F(UIEventTest, PersistentCallsPassTheirStoredArgumentThenRuntimeListenersRun) {
    UIEvent<> event;
    PersistentCall add = Call(probe, "Add", PersistentListenerMode::Int);
    add.intArgument = 7;
    add.floatArgument = 2.5f;  // stored but not the mode's argument
    PersistentCall scale = Call(probe, "Scale", PersistentListenerMode::Float);
    scale.floatArgument = 0.5f;
    PersistentCall say = Call(probe, "Say", PersistentListenerMode::String);
    say.stringArgument = "hi";
    PersistentCall flag = Call(probe, "Flag", PersistentListenerMode::Bool);
    flag.boolArgument = true;
    // Calls are copied into a list here, so changing add or scale afterwards wouldn't reach the
    // event.
    for (auto& call : {add, scale, say, flag}) event.AddPersistentCall(call);
    event.AddListener([this] { probe->calls.push_back("listener"); });

    event.Invoke();

    EXPECT_EQ(probe->calls, (std::vector<std::string>{"Add 7", "Scale 0.500000", "Say hi", "Flag on", "listener"}));
    EXPECT_EQ(event.GetPersistentEventCount(), 4);
    EXPECT_EQ(event.GetPersistentTarget(0), probe);
    EXPECT_EQ(event.GetPersistentMethodName(2), "Say");
}

TEST_F(UIEventTest, SwitchedOffPersistentCallIsSkippedUntilSwitchedOnAgain) {
    UIEvent<> event;
    PersistentCall add = Call(probe, "Add", PersistentListenerMode::Int);
    add.intArgument = 3;
    event.AddPersistentCall(add);
    event.AddPersistentCall(Call(probe, "Poke"));

    // The call keeps its index while off, so the same 0 switches it on again in its old place
    // before Poke.
    event.SetPersistentListenerState(0, CallState::Off);
    event.Invoke();
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"Poke"}));

    event.SetPersistentListenerState(0, CallState::On);
    event.Invoke();
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"Poke", "Add 3", "Poke"}));

    LogCapture log;
    // Only indices 0 and 1 exist. A wrong index logs an error and doesn't throw.
    event.SetPersistentListenerState(2, CallState::Off);
    EXPECT_TRUE(log.Contains(LogType::Error, "no persistent call 2"));
}

TEST_F(UIEventTest, RuntimeListenersAreRemovedByIdAndAListRunsAsItWasWhenTheInvokeBegan) {
    UIEvent<bool> event;
    std::vector<std::string> heard;
    int second = 0;
    // The variable second is captured by reference because its id is only known once the next
    // listener has been added.
    event.AddListener([&](bool v) {
        heard.push_back(std::string("first ") + (v ? "on" : "off"));
        event.RemoveListener(second);
        event.AddListener([&](bool) { heard.push_back("late"); });
    });
    second = event.AddListener([&](bool) { heard.push_back("second"); });

    event.Invoke(true);
    // The invoke works through the list as it stood at the start: "second" is still heard though
    // already removed, and "late" isn't heard though already added.
    EXPECT_EQ(heard, (std::vector<std::string>{"first on", "second"}));
    EXPECT_EQ(event.listenerCount(), 2) << "second removed, late added";

    heard.clear();
    event.RemoveAllListeners();
    event.Invoke(false);
    EXPECT_TRUE(heard.empty());
}

TEST_F(UIEventTest, MissingMethodIsLoggedAndDestroyedTargetSkipped) {
    UIEvent<> event;
    auto* other = GameObject::Create("other")->AddComponent<CallProbe>();
    event.AddPersistentCall(Call(probe, "Vanish"));
    event.AddPersistentCall(Call(other, "Poke"));
    event.AddPersistentCall(Call(probe, "Poke"));
    // Destroyed at once, so the target is gone before the invoke and not at the end of some frame.
    Object::DestroyImmediate(other->gameObject());

    LogCapture log;
    event.Invoke();
    EXPECT_TRUE(log.Contains(LogType::Error, "probe (CallProbe) has no method Vanish"));
    // Neither the unknown method nor the lost target stops the calls after them.
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"Poke"}));
    // The entry stays in the list with a null target, so later indices don't shift.
    EXPECT_EQ(event.GetPersistentTarget(1), nullptr);
}

TEST_F(UIEventTest, AThrowingCallStopsTheCallsAfterIt) {
    UIEvent<> event;
    event.AddPersistentCall(Call(probe, "Fail"));
    event.AddListener([this] { probe->Poke(); });
    // The exception passes out of Invoke to the caller, and the listener waiting behind the failed
    // call never runs.
    EXPECT_THROW(event.Invoke(), std::runtime_error);
    EXPECT_TRUE(probe->calls.empty());
}
