/*
 * Tests calling script methods by their names as text, by three routes: Invoke and its relatives
 * wait for a time, CallMethod runs at once, and NativeMessages queues the call until the world's
 * next step. Shutter lists its callable methods in Methods and notes its calls in `calls`. The
 * tests advance the world and compare that list, or look in the log when a call could not be made.
 */
#include <gtest/gtest.h>

#include "engine/core/native_messages.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"

using namespace engine;

namespace {

class Shutter : public Script {
public:
    std::vector<std::string> calls;
    // The frame number is noted so that a test can check when the delayed call ran, not just that
    // it did.
    void Hide() { calls.push_back("Hide@" + std::to_string(Time::frameCount)); }
    void Show() { calls.push_back("Show"); }
    void Say(std::string text) { calls.push_back("Say " + text); }
    // Multiplying by ten and cutting to an int gives a short, exact text: 2 becomes "Scale 20".
    void Scale(float f) { calls.push_back("Scale " + std::to_string(int(f * 10))); }
    void Boom() { throw std::runtime_error("boom"); }
    static void Methods(MethodTable<Shutter>& m) {
        m("Hide", &Shutter::Hide);
        m("Show", &Shutter::Show);
        m("Say", &Shutter::Say);
        m("Scale", &Shutter::Scale);
        m("Boom", &Shutter::Boom);
    }
};
AMBRIX_COMPONENT(Shutter);

class SlidingShutter : public Shutter {
public:
    void Slide() { calls.push_back("Slide"); }
    static void Methods(MethodTable<SlidingShutter>& m) {
        // Brings in the entries of Shutter's table, so that "Show" can be called by name on a
        // SlidingShutter.
        m.Inherit<Shutter>();
        m("Slide", &SlidingShutter::Slide);
    }
};
AMBRIX_COMPONENT(SlidingShutter);

class CallsTest : public ::testing::Test {
protected:
    void SetUp() override { Debug::SetStderrEnabled(false); }
    void TearDown() override { Debug::SetStderrEnabled(true); }
    // Members are built in the order they are declared, so the world has to come before the object
    // and component created in it.
    World world;
    GameObject* go = GameObject::Create("door");
    Shutter* door = go->AddComponent<Shutter>();
};

}  // namespace

TEST_F(CallsTest, InvokeRunsAfterItsDelayOnce) {
    // Frames 0, 1 and 2 reach 0.02, 0.04 and 0.06 s, so a delay of 0.05 s first runs out in frame
    // 2. The two further frames would reveal a repeated call.
    door->Invoke("Hide", 0.05f);
    EXPECT_TRUE(door->IsInvoking("Hide"));
    world.Run(5, 0.02f);
    EXPECT_EQ(door->calls, (std::vector<std::string>{"Hide@2"}));
    EXPECT_FALSE(door->IsInvoking("Hide"));
}

TEST_F(CallsTest, CancelInvokeRemovesEveryPendingCallOfThatNameOnly) {
    door->Invoke("Hide", 0.1f);
    door->Invoke("Hide", 0.2f);
    door->Invoke("Show", 0.1f);
    // Same class and same method name on another object: cancelling is per component, so this call
    // must still arrive.
    Shutter* other = GameObject::Create("other")->AddComponent<Shutter>();
    other->Invoke("Hide", 0.1f);
    door->CancelInvoke("Hide");
    EXPECT_FALSE(door->IsInvoking("Hide"));
    EXPECT_TRUE(door->IsInvoking("Show"));
    world.Run(20, 0.02f);
    EXPECT_EQ(door->calls, (std::vector<std::string>{"Show"}));
    EXPECT_EQ(other->calls.size(), 1u);
}

TEST_F(CallsTest, PendingCallsSurviveDisablingAndDieWithTheObject) {
    door->Invoke("Show", 0.05f);
    door->SetEnabled(false);
    world.Run(5, 0.02f);
    EXPECT_EQ(door->calls, (std::vector<std::string>{"Show"}));

    Shutter* doomed = GameObject::Create("doomed")->AddComponent<Shutter>();
    // No time passes between this and the Destroy below, so the call is still pending when its
    // object goes.
    doomed->Invoke("Show", 0.05f);
    Object::Destroy(doomed->gameObject());
    world.Run(5, 0.02f);  // must not touch the freed component
}

TEST_F(CallsTest, InvokeRepeatingAndMissingMethod) {
    LogCapture log;
    door->InvokeRepeating("Show", 0.02f, 0.04f);
    // An unknown name does not make Invoke throw; the failure ends up as an error in the log.
    door->Invoke("Missing", 0);
    world.Run(6, 0.02f);  // times .02 .04 ... .12: calls at .02 .06 .10
    EXPECT_EQ(door->calls.size(), 3u);
    EXPECT_TRUE(log.Contains(LogType::Error, "Shutter.Missing couldn't be called"));
}

TEST_F(CallsTest, MethodTableArgumentsAndInheritance) {
    EXPECT_TRUE(CallMethod(*door, "Say", std::string("hi")));
    EXPECT_TRUE(CallMethod(*door, "Scale", 2)) << "an int argument converts to a float parameter";
    // A method that exists but gets an argument of the wrong kind throws, whereas an unknown
    // method only returns false.
    EXPECT_THROW(CallMethod(*door, "Say", 3), std::invalid_argument);
    EXPECT_FALSE(CallMethod(*door, "Slide"));
    auto* sliding = GameObject::Create("s")->AddComponent<SlidingShutter>();
    EXPECT_TRUE(CallMethod(*sliding, "Show"));
    EXPECT_TRUE(CallMethod(*sliding, "Slide"));
    EXPECT_EQ(door->calls, (std::vector<std::string>{"Say hi", "Scale 20"}));
    EXPECT_EQ(sliding->calls, (std::vector<std::string>{"Show", "Slide"}));
}

TEST_F(CallsTest, NativeMessagesAreDeliveredInTheNextIterationWithTheirTexts) {
    LogCapture log;
    NativeMessages::Post("door", "Say", "hello");
    AmbrixSendMessage("nobody", "Say", "x");
    AmbrixSendMessage("door", "Fly", "x");
    EXPECT_TRUE(door->calls.empty());
    world.Step(0.02f);
    EXPECT_EQ(door->calls, (std::vector<std::string>{"Say hello"}));
    EXPECT_TRUE(log.Contains("SendMessage: object nobody not found!\n"));
    EXPECT_TRUE(log.Contains("SendMessage: object door does not have receiver for function Fly!\n"));
}

TEST_F(CallsTest, NativeMessagesMayBePostedFromAnyThread) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([] {
            // Show takes no parameter, and the empty text sent with it does no harm.
            for (int i = 0; i < 50; ++i) NativeMessages::Post("door", "Show", "");
        });
    // Joining first ensures that all 4 x 50 messages are queued before the single step delivers
    // them.
    for (auto& t : threads) t.join();
    world.Step(0.02f);
    EXPECT_EQ(door->calls.size(), 200u);
}

TEST_F(CallsTest, AThrowingMessageIsLoggedAndOthersStillRun) {
    LogCapture log;
    // The throwing message is posted ahead of the good one, so the second arrives only if delivery
    // continues after the exception.
    NativeMessages::Post("door", "Boom", "");
    NativeMessages::Post("door", "Show", "");
    world.Step(0.02f);
    EXPECT_TRUE(log.Contains(LogType::Exception, "boom"));
    EXPECT_EQ(door->calls, (std::vector<std::string>{"Show"}));
}
