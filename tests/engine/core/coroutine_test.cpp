/*
 * Runs coroutines on script components and checks in which frame and phase each kind of wait
 * resumes, and what ends a coroutine early. StartCoroutine runs the body up to its first wait at
 * once; after that the coroutine moves on only as the test steps the world. The coroutine bodies
 * record their progress in lists or a counter, which the tests compare with the expected order.
 * The first step is frame 0 and already advances the time, so frame n is at (n + 1) times the
 * step.
 */
#include <gtest/gtest.h>

#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"

using namespace engine;

namespace {

class Runner : public Script {
public:
    std::vector<std::string> steps;

    Coroutine Waits() {
        steps.push_back("begin");
        co_await NextFrame{};
        steps.push_back("next frame " + std::to_string(Time::frameCount));
        co_await WaitForSeconds{0};
        steps.push_back("zero wait " + std::to_string(Time::frameCount));
        co_await WaitForSeconds{0.25f};
        steps.push_back("after 0.25s at " + std::to_string(Time::frameCount));
    }

    Coroutine Fixed() {
        co_await WaitForFixedUpdate{};
        steps.push_back(Time::inFixedTimeStep ? "fixed" : "not fixed");
    }

    Coroutine EndOfFrame() {
        co_await WaitForEndOfFrame{};
        steps.push_back("end of frame " + std::to_string(Time::frameCount));
    }

    Coroutine StartsAnEndOfFrameWaiter() {
        co_await WaitForEndOfFrame{};
        // The new coroutine is started, not awaited, so it runs on its own and begins its
        // end-of-frame wait while that very pass is under way.
        StartCoroutine(EndOfFrame());
    }

    Coroutine Child() {
        steps.push_back("child begin");
        co_await NextFrame{};
        steps.push_back("child end");
    }

    Coroutine Parent() {
        co_await Child();
        steps.push_back("parent resumed");
    }

    enum class Stop { Deactivate, DestroyNow, StopAll };

    // Its step stops the parent that awaits it, then it ends.
    Coroutine StopsItsAwaiter(Stop how, std::vector<std::string>* seen) {
        // Waiting a frame first makes the stop happen in a resumed step, when the parent is
        // already suspended on this coroutine.
        co_await NextFrame{};
        if (how == Stop::Deactivate) gameObject()->SetActive(false);
        // The component may be gone after this call. The lines that follow therefore use only the
        // parameters, which live in the coroutine's own frame, and `seen`, which belongs to the
        // test.
        if (how == Stop::DestroyNow) Object::DestroyImmediate(gameObject());
        if (how == Stop::StopAll) StopAllCoroutines();
        seen->push_back("child ended");
    }

    Coroutine AwaitsAStopper(Stop how, std::vector<std::string>* seen) {
        co_await StopsItsAwaiter(how, seen);
        // Must not be reached: the tests expect a list without this entry.
        seen->push_back("parent resumed");
    }

    Coroutine Forever() {
        for (;;) {
            // Counting before the wait means that the first tick happens inside StartCoroutine.
            ++ticks;
            co_await NextFrame{};
        }
    }

    Coroutine Failing() {
        // Puts the throw in a step resumed by the world rather than inside StartCoroutine.
        co_await NextFrame{};
        throw std::runtime_error("coroutine failed");
    }

    // Taking the shared pointer by value keeps the operation alive in the coroutine's frame while
    // it is suspended.
    Coroutine AwaitOp(std::shared_ptr<AsyncOperation> op) {
        co_await op;
        steps.push_back("op done");
    }

    int ticks = 0;
};

class CoroutineTest : public ::testing::Test {
protected:
    void SetUp() override { Debug::SetStderrEnabled(false); }
    void TearDown() override { Debug::SetStderrEnabled(true); }
    World world;
    Runner* runner = GameObject::Create("runner")->AddComponent<Runner>();
};

}  // namespace

// Steps of 0.0625 s add up without rounding in binary, so the 0.25 s wait lasts exactly four
// frames and the frame numbers are reliable.
TEST_F(CoroutineTest, FirstStepRunsInsideStartCoroutineAndWaitsResumeOnLaterFrames) {
    runner->StartCoroutine(runner->Waits());
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"begin"}));
    // Started before frame 0 runs, which counts as frame 0: it resumes in frame 1.
    world.Run(10, 0.0625f);
    ASSERT_EQ(runner->steps.size(), 4u);
    EXPECT_EQ(runner->steps[1], "next frame 1");
    EXPECT_EQ(runner->steps[2], "zero wait 2") << "a zero wait resumes on a later frame, never the same one";
    // the 0.25 s wait began at time 0.1875 (frame 2) and ends at 0.4375, reached in frame 6
    EXPECT_EQ(runner->steps[3], "after 0.25s at 6");
}

TEST_F(CoroutineTest, FixedUpdateAndEndOfFrameWaits) {
    runner->StartCoroutine(runner->Fixed());
    runner->StartCoroutine(runner->EndOfFrame());
    world.Step(0.01f);  // no fixed step yet
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"end of frame 0"}));
    // The two steps together reach 0.02 s, enough for a fixed step. The fixed wait thus finishes
    // second although it was started first.
    world.Step(0.01f);
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"end of frame 0", "fixed"}));
}

TEST_F(CoroutineTest, ACoroutineStartedByAResumedOneWaitsForTheNextPass) {
    runner->StartCoroutine(runner->StartsAnEndOfFrameWaiter());
    world.Step(0.02f);
    EXPECT_TRUE(runner->steps.empty()) << "started at the end of frame 0, it waits for the end of frame 1";
    world.Step(0.02f);
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"end of frame 1"}));
}

TEST_F(CoroutineTest, NestedCoroutineRunsToItsEndBeforeTheParentGoesOn) {
    // The parent's first step goes straight into the child, so the child's first line has run
    // before StartCoroutine returns.
    runner->StartCoroutine(runner->Parent());
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"child begin"}));
    world.Step(0.02f);
    world.Step(0.02f);
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"child begin", "child end", "parent resumed"}));
}

TEST_F(CoroutineTest, AwaitsAnAsyncOperation) {
    auto op = std::make_shared<AsyncOperation>();
    runner->StartCoroutine(runner->AwaitOp(op));
    world.Run(3, 0.02f);
    EXPECT_TRUE(runner->steps.empty());
    // The flag is the only signal given; the waiting coroutine goes on in the next step.
    op->isDone = true;
    world.Step(0.02f);
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"op done"}));
}

TEST_F(CoroutineTest, StopRules) {
    struct Case {
        const char* what;
        std::function<void(Runner*)> act;
        bool keepsRunning;
    };
    std::vector<Case> cases = {
        {"disabling the script", [](Runner* r) { r->SetEnabled(false); }, true},
        {"deactivating the object", [](Runner* r) { r->gameObject()->SetActive(false); }, false},
        {"destroying the object", [](Runner* r) { Object::Destroy(r->gameObject()); }, false},
        {"StopAllCoroutines", [](Runner* r) { r->StopAllCoroutines(); }, false},
    };
    for (auto& c : cases) {
        // Each case gets a fresh world, so whatever one case stops or destroys cannot affect the
        // next.
        World w;
        auto* r = GameObject::Create("r")->AddComponent<Runner>();
        r->StartCoroutine(r->Forever());
        w.Run(2, 0.02f);
        // This is 2: one tick at the start and one in frame 1, as frame 0 does not resume it.
        int before = r->ticks;
        // The reference turns null when the runner is destroyed, which tells the code below
        // whether `r` may still be read.
        Ref<Runner> ref(r);
        c.act(r);
        if (c.what == std::string("deactivating the object")) {
            // Running while inactive and again after reactivation shows that the coroutine is
            // ended, not merely paused.
            w.Run(3, 0.02f);
            r->gameObject()->SetActive(true);  // reactivation does not bring it back
        }
        w.Run(3, 0.02f);
        if (ref) {
            EXPECT_EQ(r->ticks > before, c.keepsRunning) << c.what;
        } else {
            EXPECT_FALSE(c.keepsRunning) << c.what;
        }
    }
}

TEST_F(CoroutineTest, NestedCoroutineThatStopsItsParentEndsBoth) {
    struct Case {
        const char* what;
        Runner::Stop how;
    };
    const Case cases[] = {
        {"deactivating the object", Runner::Stop::Deactivate},
        {"destroying the object at once", Runner::Stop::DestroyNow},
        {"StopAllCoroutines", Runner::Stop::StopAll},
    };
    for (const Case& c : cases) {
        World w;
        auto* r = GameObject::Create("r")->AddComponent<Runner>();
        // Kept outside the runner so that it can still be read in the case where the runner is
        // destroyed.
        std::vector<std::string> seen;
        auto handle = r->StartCoroutine(r->AwaitsAStopper(c.how, &seen));
        w.Run(3, 0.02f);
        // The child finishes the step it is in even after the stop, but its end must not resume
        // the parent.
        EXPECT_EQ(seen, (std::vector<std::string>{"child ended"})) << c.what;
        EXPECT_FALSE(handle.IsRunning()) << c.what;
    }
}

TEST_F(CoroutineTest, StopCoroutineStopsOnlyThatOne) {
    auto first = runner->StartCoroutine(runner->Forever());
    runner->StartCoroutine(runner->Forever());
    // Both coroutines count on the same field, so each has added one.
    EXPECT_EQ(runner->ticks, 2);
    world.Run(2, 0.02f);
    EXPECT_EQ(runner->ticks, 4);
    runner->StopCoroutine(first);
    EXPECT_FALSE(first.IsRunning());
    world.Run(2, 0.02f);
    // Only the remaining coroutine adds its two ticks, for 4 + 2 = 6; with both alive it would be
    // 8.
    EXPECT_EQ(runner->ticks, 6);
}

TEST_F(CoroutineTest, ExceptionIsLoggedAndEndsOnlyThatCoroutine) {
    LogCapture log;
    auto failing = runner->StartCoroutine(runner->Failing());
    runner->StartCoroutine(runner->Forever());
    world.Run(3, 0.02f);
    EXPECT_TRUE(log.Contains(LogType::Exception, "coroutine failed"));
    EXPECT_FALSE(failing.IsRunning());
    // One tick at the start plus one each in frames 1 and 2, so the failure beside it cost no
    // frame.
    EXPECT_EQ(runner->ticks, 3);
}

TEST_F(CoroutineTest, StartingOnAnInactiveObjectIsRefused) {
    LogCapture log;
    runner->gameObject()->SetActive(false);
    auto handle = runner->StartCoroutine(runner->Forever());
    EXPECT_FALSE(handle.IsRunning());
    // Zero shows that a refused coroutine does not even run its first step.
    EXPECT_EQ(runner->ticks, 0);
    EXPECT_TRUE(log.Contains(LogType::Error, "inactive"));
}

namespace {

enum class Await { NextFrame, Seconds, FixedUpdate, EndOfFrame, Nested };

// Walks a list of waits, noting after each the phase of the frame it was resumed in.
class Walker : public Script {
public:
    // Holds the last callback that ran. A coroutine resumed between Update and LateUpdate
    // therefore reads "update", and one resumed after LateUpdate reads "late".
    std::string phase = "before the first frame";
    std::vector<std::string> resumed;

    void FixedUpdate() override { phase = "fixed"; }
    void Update() override { phase = "update"; }
    void LateUpdate() override { phase = "late"; }

    Coroutine Child() { co_await NextFrame{}; }

    // The list is taken by value because the coroutine goes on reading it in later frames, long
    // after the call has returned.
    Coroutine Walk(std::vector<Await> waits) {
        for (Await wait : waits) {
            switch (wait) {
                case Await::NextFrame: co_await NextFrame{}; break;
                case Await::Seconds: co_await WaitForSeconds{0.05f}; break;
                case Await::FixedUpdate: co_await WaitForFixedUpdate{}; break;
                case Await::EndOfFrame: co_await WaitForEndOfFrame{}; break;
                case Await::Nested: co_await Child(); break;
            }
            resumed.push_back(phase + " " + std::to_string(Time::frameCount));
        }
    }
};

}  // namespace

// One fixed step a frame. A wait of each kind is the only one of its kind when it begins, often in another
// kind's pass, so every pass must see it.
TEST_F(CoroutineTest, EachWaitIsResumedInItsPassWhateverPassItBeganIn) {
    // Each row starts where the one before it resumed. A wait is not met by the pass it began in,
    // so two fixed waits in a row resume in frames 8 and 9.
    const struct {
        Await wait;
        const char* resumed;
    } walk[] = {
        {Await::EndOfFrame, "late 0"},
        {Await::FixedUpdate, "fixed 1"},
        {Await::NextFrame, "update 2"},  // began in frame 1's fixed step
        {Await::FixedUpdate, "fixed 3"},
        {Await::EndOfFrame, "late 3"},
        {Await::Seconds, "update 6"},  // 0.05 s from the end of frame 3 (0.08 s) is reached in frame 6 (0.14 s)
        {Await::Nested, "update 7"},   // the child waits one frame and its end resumes the parent in the same pass
        {Await::FixedUpdate, "fixed 8"},
        {Await::FixedUpdate, "fixed 9"},
        {Await::EndOfFrame, "late 9"},
        {Await::NextFrame, "update 10"},
    };
    auto* walker = runner->gameObject()->AddComponent<Walker>();
    std::vector<Await> waits;
    std::vector<std::string> expected;
    for (const auto& step : walk) {
        waits.push_back(step.wait);
        expected.push_back(step.resumed);
    }
    walker->StartCoroutine(walker->Walk(waits));
    // The last wait resumes in frame 10 and the run goes up to frame 11. One missed pass shifts
    // the later entries, so the comparison catches it.
    world.Run(12, 0.02f);
    EXPECT_EQ(walker->resumed, expected);
}
