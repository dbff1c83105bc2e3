/*
 * Plays the hero fixture controller through the Animator and checks its states, parameters, events
 * and curves. The test scripts note their messages with the frame number in one global trace, and
 * the tests count entries or compare their positions. Time advances in two ways: world.Step and
 * world.Run pass whole frames, script updates included, while animator->Update moves the animator
 * alone and leaves the frame number as it was. Many tests first call the fixture's StartFlying to
 * get from Idle to Fly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/anim/animation_files.hpp"
#include "engine/anim/animator.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "engine/render/sprite_renderer.hpp"

using namespace engine;

namespace {

// Shared by both scripts so that one list shows the order between them. It lies outside the
// objects, so it can still be read after the hero is destroyed.
std::vector<std::string> trace;

// Receives the hero clips' events; notes every message with the frame it came in.
class AnimTestHero : public Script {
public:
    Animator* animator = nullptr;
    // -1 matches no frame, so the script triggers no teleport unless a test asks for one.
    int teleportOnFrame = -1;
    bool throwOnStart = false;
    bool disableAnimatorOnStart = false;
    // Runs inside the ResumeFlying event, which lets a test act on the animator in the middle of
    // its own update.
    std::function<void()> onResume;

    // Entries look like "StartFlying@4". Count and IndexOf need this full form; CountPrefix can
    // leave the frame open.
    void Note(const std::string& what) { trace.push_back(what + "@" + std::to_string(Time::frameCount)); }
    void Update() override {
        Note("Update");
        if (Time::frameCount == teleportOnFrame) animator->SetTrigger("Teleport");
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void StartFlying() {
        // Noted before the reactions below, so the entry exists even when the method throws.
        Note("StartFlying");
        if (throwOnStart) throw std::runtime_error("no target");
        if (disableAnimatorOnStart) animator->SetEnabled(false);
    }
    void ResumeFlying() {
        Note("ResumeFlying");
        if (onResume) onResume();
    }
    void Tick() { Note("Tick"); }
    void Flap() { Note("Flap"); }
    void NotifyDied(int code) { Note("NotifyDied " + std::to_string(code)); }
    // Clip events name their receiver by text, and this table ties those names to the members.
    static void Methods(MethodTable<AnimTestHero>& m) {
        m("StartFlying", &AnimTestHero::StartFlying);
        m("ResumeFlying", &AnimTestHero::ResumeFlying);
        m("Tick", &AnimTestHero::Tick);
        m("Flap", &AnimTestHero::Flap);
        m("NotifyDied", &AnimTestHero::NotifyDied);
    }
};
AMBRIX_COMPONENT(AnimTestHero);

// Switched by the teleport clip's "enabled" curve; also a second receiver of the start event.
class AnimTestShield : public Script {
public:
    // The leading "shield " keeps these entries out of CountPrefix("StartFlying"), which matches
    // from the start of an entry.
    void StartFlying() { trace.push_back("shield StartFlying@" + std::to_string(Time::frameCount)); }
    static void Methods(MethodTable<AnimTestShield>& m) { m("StartFlying", &AnimTestShield::StartFlying); }
};
AMBRIX_COMPONENT(AnimTestShield);

int Count(const std::string& entry) { return int(std::count(trace.begin(), trace.end(), entry)); }

int CountPrefix(const std::string& prefix) {
    // With position 0, rfind can match only at the very beginning, which makes this a starts-with
    // test.
    return int(std::count_if(trace.begin(), trace.end(), [&](const std::string& t) { return t.rfind(prefix, 0) == 0; }));
}

// A missing entry gives npos, the largest size_t, so on the left of EXPECT_LT it makes the check
// fail.
size_t IndexOf(const std::string& entry) {
    auto it = std::find(trace.begin(), trace.end(), entry);
    return it == trace.end() ? std::string::npos : size_t(it - trace.begin());
}

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        trace.clear();
        Debug::SetStderrEnabled(false);
        hero = GameObject::Create("hero");
        // The name matters: the clips' curves find the child by it, also when a new object takes
        // its place.
        trail = GameObject::Create("Trail");
        trail->transform()->SetParent(hero->transform(), false);
        sprite = hero->AddComponent<SpriteRenderer>();
        shield = hero->AddComponent<AnimTestShield>();
        script = hero->AddComponent<AnimTestHero>();
        animator = hero->AddComponent<Animator>();
        script->animator = animator;
        // Set last, when the sprite, shield and script that the clips act on are already on the
        // hero.
        animator->SetController(LoadAnimatorController(DataFolder(std::filesystem::path(AMBRIX_TEST_FIXTURES) / "anim"), "hero.controller.json"));
    }
    void TearDown() override { Debug::SetStderrEnabled(true); }

    std::string StateName() const { return animator->GetCurrentAnimatorStateInfo().name; }
    // Idle -> Fly in the first frame.
    void StartFlying() {
        animator->SetTrigger("Start");
        // This is frame 1, so events raised by a direct animator->Update after it are noted as
        // "@1".
        world.Step(0.1f);
        // A failed ASSERT in a helper returns from the helper only; the calling test goes on.
        ASSERT_EQ(StateName(), "Fly");
    }

    World world;
    GameObject* hero;
    GameObject* trail;
    SpriteRenderer* sprite;
    AnimTestShield* shield;
    AnimTestHero* script;
    Animator* animator;
};

}  // namespace

TEST_F(AnimatorTest, ControllerFromTheFixtureExposesItsParameters) {
    std::vector<std::pair<std::string, AnimatorControllerParameterType>> seen;
    for (const auto& p : animator->parameters()) seen.emplace_back(p.name, p.type);
    using T = AnimatorControllerParameterType;
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, T>>{{"Start", T::Trigger}, {"Teleport", T::Trigger}, {"Die", T::Trigger},
                                                            {"Direction", T::Float}, {"Shielded", T::Bool}, {"Lives", T::Int}}));
    EXPECT_EQ(animator->GetInteger("Lives"), 3) << "defaults apply";
    EXPECT_EQ(StateName(), "Idle");
}

TEST_F(AnimatorTest, TeleportEventsRunOnceInOrderAfterUpdateOfTheFrameThatReachedThem) {
    StartFlying();
    script->teleportOnFrame = 2;
    world.Run(10, 0.1f);
    // Teleport entered in frame 2 after its Update; 0.1 s a frame on a 0.5 s clip: the middle (0.25 s) is
    // passed in frame 4, the end in frame 6, where the exit time also returns the state to Fly.
    EXPECT_EQ(Count("StartFlying@4"), 1);
    EXPECT_EQ(Count("ResumeFlying@6"), 1);
    EXPECT_EQ(CountPrefix("StartFlying"), 1);
    EXPECT_EQ(CountPrefix("ResumeFlying"), 1);
    // Positions in the trace show what frame numbers cannot: within frame 4 the event comes after
    // Update and before LateUpdate.
    EXPECT_LT(IndexOf("Update@4"), IndexOf("StartFlying@4"));
    EXPECT_LT(IndexOf("StartFlying@4"), IndexOf("LateUpdate@4"));
    EXPECT_EQ(Count("shield StartFlying@4"), 1) << "every component with the method receives it";
    EXPECT_EQ(StateName(), "Fly");
}

TEST_F(AnimatorTest, OneLargeStepRaisesEachEventOncePerCrossingAndFollowsTheExit) {
    StartFlying();
    trace.clear();
    animator->SetTrigger("Teleport");
    animator->Update(10.0f);
    // 0.5 s of teleport, then 9.5 s of the level flight loop (0.5 s, a flap in its middle): 19 flaps.
    EXPECT_EQ(CountPrefix("StartFlying"), 1);
    EXPECT_EQ(CountPrefix("ResumeFlying"), 1);
    EXPECT_LT(IndexOf("StartFlying@1"), IndexOf("ResumeFlying@1"));
    EXPECT_EQ(CountPrefix("Flap"), 19);
    EXPECT_LT(IndexOf("ResumeFlying@1"), IndexOf("Flap@1"));
    EXPECT_EQ(StateName(), "Fly");
    // 9.5 s in a 0.5 s loop are 19 passes. The normalized time goes on counting whole loops and
    // does not wrap to 0.
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo().normalizedTime, 19, 1e-4f);
}

TEST_F(AnimatorTest, LoopingEventsFireOncePerLoopAlsoOnTheBoundary) {
    struct Case { std::vector<float> steps; int ticks; };
    // The Idle clip ticks at 0.5 s of each 1 s loop. Three steps of 0.5 s reach 1.5 s and meet the
    // ticks at 0.5 and 1.5; 0.49 and 0.02 cross the first one in the second step.
    const Case cases[] = {
        {{3.2f}, 3},               // 0.5, 1.5 and 2.5 in one step
        {{0.5f, 0.5f, 0.5f}, 2},   // landing exactly on the event counts once
        {{0.49f, 0.02f}, 1},
        {{0.25f}, 0},
    };
    for (const Case& c : cases) {
        trace.clear();
        // Starts the state over, so a case does not inherit the time played by the one before it.
        animator->Play("Idle");
        for (float step : c.steps) animator->Update(step);
        EXPECT_EQ(CountPrefix("Tick"), c.ticks) << c.steps.size() << " steps, first " << c.steps[0];
    }
}

TEST_F(AnimatorTest, TriggerLatchesUntilATransitionUsesItOnceOrItIsReset) {
    animator->SetTrigger("Teleport");  // Idle has no teleport transition: it waits
    world.Run(3, 0.1f);
    EXPECT_EQ(StateName(), "Idle");
    EXPECT_TRUE(animator->GetBool("Teleport"));

    animator->SetTrigger("Start");
    world.Step(0.1f);
    EXPECT_EQ(StateName(), "Teleport") << "Idle -> Fly -> Teleport in one update";
    EXPECT_FALSE(animator->GetBool("Start"));
    EXPECT_FALSE(animator->GetBool("Teleport"));
    // One second outlasts the 0.5 s teleport and leaves time for a second one to show if the
    // trigger were still set.
    world.Run(10, 0.1f);
    EXPECT_EQ(StateName(), "Fly") << "used once: no second teleport";
    EXPECT_EQ(CountPrefix("StartFlying"), 1);

    animator->SetTrigger("Teleport");
    // Both calls come before the next update, so no transition gets to see the trigger.
    animator->ResetTrigger("Teleport");
    world.Run(3, 0.1f);
    EXPECT_EQ(StateName(), "Fly");
}

TEST_F(AnimatorTest, UnknownOrMistypedParametersWarnAndChangeNothing) {
    LogCapture log;
    animator->SetTrigger("Nope");
    EXPECT_TRUE(log.Contains(LogType::Warning, "hero (Animator): SetTrigger(\"Nope\"): the controller hero.controller has no such parameter"));
    animator->SetFloat("Teleport", 1);
    EXPECT_TRUE(log.Contains(LogType::Warning, "SetFloat(\"Teleport\"): the parameter is a Trigger"));
    // GetBool reads a trigger's latch, which the mistyped SetFloat must not have set.
    EXPECT_FALSE(animator->GetBool("Teleport"));
    // These two calls match the parameter types, so they do take effect: Lives goes from its
    // default 3 to 0.
    animator->SetInteger("Lives", 0);
    animator->SetBool("Shielded", true);
    EXPECT_EQ(animator->GetInteger("Lives"), 0);
    EXPECT_TRUE(animator->GetBool("Shielded"));

    Animator* bare = GameObject::Create("bare")->AddComponent<Animator>();
    bare->SetTrigger("Start");
    EXPECT_TRUE(log.Contains(LogType::Warning, "bare (Animator) has no controller"));
}

TEST_F(AnimatorTest, SpeedZeroFreezesTransitionsTimeAndEvents) {
    StartFlying();
    animator->SetTrigger("Teleport");
    world.Step(0.1f);
    // Compared for exact equality further down: at speed 0 no time is added, so there is no
    // rounding to allow for.
    float frozenAt = animator->GetCurrentAnimatorStateInfo().normalizedTime;
    animator->speed = 0;
    animator->SetTrigger("Die");
    world.Run(10, 0.1f);
    EXPECT_EQ(StateName(), "Teleport");
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().normalizedTime, frozenAt);
    EXPECT_EQ(CountPrefix("StartFlying"), 0);
    EXPECT_TRUE(animator->GetBool("Die")) << "still latched";

    // The latched Die outlives the freeze, and the first frame at normal speed takes its
    // transition.
    animator->speed = 1;
    world.Step(0.1f);
    EXPECT_EQ(StateName(), "Dead");
}

TEST_F(AnimatorTest, AnyStateTransitionLeavesEveryStateButNeverRestartsItsTarget) {
    StartFlying();
    animator->SetTrigger("Teleport");
    world.Step(0.1f);
    // Comes well before the teleport's event at 0.25 s, which is why no StartFlying may appear at
    // the end.
    animator->SetTrigger("Die");
    world.Step(0.1f);
    EXPECT_EQ(StateName(), "Dead");
    world.Run(4, 0.1f);
    // Set while Dead is already playing. A restart here would play the clip from its beginning and
    // could raise its event again.
    animator->SetTrigger("Die");
    world.Run(6, 0.1f);
    EXPECT_EQ(CountPrefix("NotifyDied 7"), 1) << "the death clip played through once, argument passed";
    EXPECT_EQ(CountPrefix("StartFlying"), 0);
}

TEST_F(AnimatorTest, BlendMixesCurvesByTheParameterAndRaisesTheHeavierClipsEvents) {
    StartFlying();
    struct Case { float direction; float y; float length; };
    // At 0.25 the blend is three parts the 0.5 s clip and one part the 1.5 s clip: 0.375 + 0.375 =
    // 0.75 s. A direction of -1 gives the same as 0, and 3 the same as 1.
    const Case cases[] = {{-1, 0, 0.5f}, {0, 0, 0.5f}, {0.25f, 0.25f, 0.75f}, {1, 1, 1.5f}, {3, 1, 1.5f}};
    for (const Case& c : cases) {
        animator->SetFloat("Direction", c.direction);
        world.Step(0.01f);
        EXPECT_NEAR(hero->transform()->localPosition().y, c.y, 1e-5f) << c.direction;
        EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo().length, c.length, 1e-5f) << c.direction;
    }
    ASSERT_TRUE(sprite->sprite) << "the sprite curve of the dominant clip";
    EXPECT_EQ(sprite->sprite->name, "wing.sprite");

    animator->SetFloat("Direction", 0.25f);
    animator->Play("Fly");
    trace.clear();
    animator->Update(1.5f);  // two passes of the 0.75 s blend; both clips flap mid-pass
    // Two and not four: only the clip with the larger weight, 0.75 here, raises its events.
    EXPECT_EQ(CountPrefix("Flap"), 2);
}

TEST_F(AnimatorTest, CurvesSwitchActiveAndEnabledAndSetFieldsAndTheEndPoseIsKept) {
    StartFlying();
    animator->SetTrigger("Teleport");
    world.Step(0.1f);  // 0.1 s into the teleport
    EXPECT_FALSE(trail->activeSelf());
    EXPECT_FALSE(shield->enabled());
    EXPECT_NEAR(sprite->color.a, 0.6f, 1e-5f);
    EXPECT_EQ(sprite->sortingOrder, 5);
    world.Run(2, 0.1f);  // 0.3 s
    // At 0.3 s the shield is on again and the order has gone from 5 to 7, while the trail stays
    // off: each property follows its own keys.
    EXPECT_TRUE(shield->enabled());
    EXPECT_NEAR(sprite->color.a, 0.2f, 1e-5f);
    EXPECT_EQ(sprite->sortingOrder, 7);
    EXPECT_FALSE(trail->activeSelf());
    world.Run(2, 0.1f);  // past the end and back in Fly
    EXPECT_EQ(StateName(), "Fly");
    EXPECT_TRUE(trail->activeSelf()) << "the teleport's last key was applied as it ended";
    EXPECT_NEAR(sprite->color.a, 1, 1e-5f);
}

TEST_F(AnimatorTest, CurvesFindAReplacedComponentOrChildAgain) {
    StartFlying();
    animator->SetTrigger("Teleport");
    world.Step(0.1f);
    ASSERT_NEAR(sprite->color.a, 0.6f, 1e-5f);
    // Both are gone at once, in the middle of the teleport, so what the animator found in the last
    // frame is no longer usable. It has to find the component by type and the child by name again.
    Object::DestroyImmediate(sprite);
    Object::DestroyImmediate(trail);
    auto* newSprite = hero->AddComponent<SpriteRenderer>();
    GameObject* newTrail = GameObject::Create("Trail");
    newTrail->transform()->SetParent(hero->transform(), false);
    world.Step(0.1f);  // 0.2 s into the teleport
    EXPECT_NEAR(newSprite->color.a, 0.2f, 1e-5f);
    EXPECT_EQ(newSprite->sortingOrder, 5);
    EXPECT_FALSE(newTrail->activeSelf());
}

TEST_F(AnimatorTest, DisabledAnimatorStandsStillAndGoesOnWhenEnabled) {
    StartFlying();
    animator->SetTrigger("Teleport");
    world.Step(0.1f);
    // The teleport stands at 0.1 s. The second that follows would pass both of its events if time
    // ran on.
    animator->SetEnabled(false);
    world.Run(10, 0.1f);
    EXPECT_EQ(CountPrefix("StartFlying"), 0);
    EXPECT_EQ(StateName(), "Teleport");
    animator->SetEnabled(true);
    // Two frames lead from 0.1 s to 0.3 s, past the event at 0.25 s but short of the clip's end at
    // 0.5 s, so ResumeFlying is still to come.
    world.Run(2, 0.1f);
    EXPECT_EQ(CountPrefix("StartFlying"), 1);

    hero->SetActive(false);
    world.Run(10, 0.1f);
    EXPECT_EQ(CountPrefix("ResumeFlying"), 0) << "an inactive object's animator does not run";
}

TEST_F(AnimatorTest, EventsReachDisabledScriptsAndAFailingReceiverDoesNotStopTheRest) {
    StartFlying();
    script->SetEnabled(false);
    script->throwOnStart = true;
    LogCapture log;
    animator->SetTrigger("Teleport");
    // One second covers the whole 0.5 s teleport, so both events fall into this call, the second
    // one after the first has thrown.
    animator->Update(1);
    EXPECT_EQ(CountPrefix("StartFlying"), 1);
    EXPECT_EQ(CountPrefix("shield StartFlying"), 1);
    EXPECT_EQ(CountPrefix("ResumeFlying"), 1);
    EXPECT_TRUE(log.Contains(LogType::Exception, "no target"));
}

TEST_F(AnimatorTest, MissingReceiverIsAnErrorAndTheAnimatorGoesOn) {
    // Has no script at all, so neither event of the teleport clip finds a method to call.
    auto* lonely = GameObject::Create("lonely");
    auto* other = lonely->AddComponent<Animator>();
    other->SetController(animator->runtimeAnimatorController());
    other->Play("Teleport");
    LogCapture log;
    // Seven frames are 0.7 s, enough for both events and for the exit at 0.5 s that leads to Fly.
    world.Run(7, 0.1f);
    EXPECT_TRUE(log.Contains(LogType::Error, "Animation event \"StartFlying\" of clip teleport.clip has no receiver on lonely"));
    EXPECT_TRUE(log.Contains(LogType::Error, "\"ResumeFlying\""));
    EXPECT_EQ(other->GetCurrentAnimatorStateInfo().name, "Fly");
}

TEST_F(AnimatorTest, ReceiverThatSwitchesTheAnimatorOffEndsTheUpdateThere) {
    StartFlying();
    script->disableAnimatorOnStart = true;
    animator->SetTrigger("Teleport");
    // Of the 10 s only the part up to the event at 0.25 s is played; the rest is dropped, so
    // neither the end event nor the exit happens.
    animator->Update(10);
    EXPECT_EQ(CountPrefix("StartFlying"), 1);
    EXPECT_EQ(CountPrefix("ResumeFlying"), 0);
    EXPECT_EQ(StateName(), "Teleport");

    script->disableAnimatorOnStart = false;
    animator->SetEnabled(true);
    // Goes on from 0.25 s to 0.55 s, which passes the end event once and does not repeat the one
    // already raised.
    world.Step(0.3f);
    EXPECT_EQ(CountPrefix("ResumeFlying"), 1);
    EXPECT_EQ(CountPrefix("StartFlying"), 1);
}

TEST_F(AnimatorTest, ReceiverThatDestroysOrRedirectsTheAnimatorEndsTheUpdateSafely) {
    StartFlying();
    // Runs at the clip's end, just when the exit to Fly is due, so the two compete for the next
    // state.
    script->onResume = [&] { animator->Play("Dead", 0.5f); };
    animator->SetTrigger("Teleport");
    animator->Update(10);
    EXPECT_EQ(StateName(), "Dead") << "the receiver's Play stands; the exit to Fly is not taken over it";
    // A flap would mean that the remaining time had been spent in Fly after all.
    EXPECT_EQ(CountPrefix("Flap"), 0);

    // Destroys the hero together with the animator whose Update is still running, so that update
    // has to stop without touching its own members again.
    script->onResume = [&] { Object::DestroyImmediate(hero); };
    animator->Play("Teleport");
    animator->Update(10);
    EXPECT_TRUE(hero->IsDestroyed());
    // One from each half of the test, as the trace is not cleared in between.
    EXPECT_EQ(CountPrefix("ResumeFlying"), 2);
    // One more frame shows that the world runs on without the hero.
    world.Step(0.1f);
}
