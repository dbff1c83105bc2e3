/*
 * Checks how a touch drag on the hero becomes a teleport request. Simulated touches go through the
 * fixture's input, the aim component judges the drag and shows or hides its marker, and the
 * release hands the accepted point to the hero and to the input manager. A table of cases covers
 * accepting and refusing a target with a hero at rest; the later tests follow the request through
 * the animation clip, or cut the drag short by a level end or a pause. Hero, aim and input manager
 * share state, so each step is followed by enough frames for them to react before anything is
 * checked.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/physics/collider2d.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/render/material.hpp"
#include "game/hero/ambrix_input.hpp"
#include "game/hero/hero_states.hpp"
#include "tests/game/hero/hero_fixture.hpp"

using namespace hero_test;
using game::AmbrixInput;
using game::ScreenProperties;

namespace {

class AmbrixInputTest : public HeroFixture {
protected:
    // The search includes the hero's children, so the aim may sit on a child object. The result is
    // null when the hero carries none, which the parameterized test asserts before using it.
    static AmbrixInput* AimOf(FlyLogic* hero) { return hero->GetComponentInChildren<AmbrixInput>(); }

    // A touch at `from`, dragged to `to`, held until a physics step has evaluated the new point.
    void Drag(Vector2 from, Vector2 to) {
        // The press gets a frame of its own before the move. Sent together, the aim might not see
        // a touch that began on the hero and was then dragged, and the start point decides whether
        // a drag counts.
        input_.Press(1, Screen(from));
        Frames(1);
        input_.Move(1, Screen(to));
        Frames(2);
    }
    // Lifts the same finger that Drag pressed, id 1. The frame afterwards lets the release be
    // handled before a test reads the hero.
    void Release() {
        input_.Release(1);
        Frames(1);
    }
    // World points pass through screen coordinates and back on their way to the aim, so they are
    // compared within 0.001 instead of exactly.
    static void ExpectNear(Vector2 actual, Vector2 expected) {
        EXPECT_NEAR(actual.x, expected.x, 1e-3);
        EXPECT_NEAR(actual.y, expected.y, 1e-3);
    }
};

// One drag and its expected outcome. The same flag decides both the marker during the drag and the
// request after the release, since the two must agree.
struct AimCase {
    // Also becomes the suffix of the generated test's name, so it must be unique in the table and
    // made of characters GoogleTest accepts there.
    const char* name;
    Vector2 hero;
    Vector2 touch;   // where the touch begins
    Vector2 finger;  // where it is dragged
    // May be null. It runs after the hero is spawned and before the touch, so it can change the
    // hero, the aim or the margins for this one case.
    std::function<void(FlyLogic&, AmbrixInput&)> setUp;
    bool aims;
    // Read only where aims is true; refused cases leave it at its default.
    Vector2 target;
};

// GoogleTest finds this overload by its name and uses it to print the parameter in failure
// messages; a struct holding a std::function has no readable default output.
void PrintTo(const AimCase& c, std::ostream* os) { *os << c.name; }

// The viewport x of a world point, for margins placed exactly on it.
float ViewportX(Vector2 point) {
    // Needs a main camera, so it may be called only once a fixture has built the scene. The table
    // is filled before any test runs, which is why the margin cases call this inside their setUp
    // lambdas.
    return engine::Camera::main()->WorldToViewportPoint(Vector3(point.x, point.y, 0)).x;
}

// The short drags give the minimum length: 0.9 units is refused, and so is 0.8 from the touch
// although that finger is 1.4 from the hero, so length counts from the touch. The margin is
// inclusive: a finger exactly on maxX aims, one float step beyond does not. The blocked finger at
// x = 2 is 8 units from the hero at -6; the accepted spot lies 22/30 of the way along, at -6 +
// 5.87 = -0.13. With freeSpotSteps at 0 the same drag has no candidates and is refused.
const AimCase kAimCases[] = {
    {"FreeFinger", {-6, 0}, {-6, 0}, {-3, 1}, nullptr, true, {-3, 1}},
    {"ShortDrag", {-6, 0}, {-6, 0}, {-5.1f, 0}, nullptr, false, {}},
    {"ShortDragFromTheTouchThoughFarFromTheHero", {-6, 0}, {-5.4f, 0}, {-4.6f, 0}, nullptr, false, {}},
    {"OnTheMargin", {-6, 0}, {-6, 0}, {5, 2}, [](FlyLogic&, AmbrixInput&) { ScreenProperties::maxX = ViewportX({5, 2}); },
     true, {5, 2}},
    {"JustOutsideTheMargin", {-6, 0}, {-6, 0}, {5, 2},
     [](FlyLogic&, AmbrixInput&) { ScreenProperties::maxX = std::nextafter(ViewportX({5, 2}), 0.0f); }, false, {}},
    {"OutsideThePlayArea", {-6, 0}, {-6, 0}, {8.5f, 0}, nullptr, false, {}},
    {"BlockedWithAFreeSpotTowardTheHero", {-6, -2}, {-6, -2}, {2, -2}, nullptr, true, {-6 + 8 * 22 / 30.0f, -2}},
    {"EveryCandidateBlocked", {2, -0.5f}, {2, -0.5f}, {2, -2}, nullptr, false, {}},
    {"BlockedWithoutCandidates", {-6, -2}, {-6, -2}, {2, -2}, [](FlyLogic&, AmbrixInput& a) { a.freeSpotSteps = 0; },
     false, {}},
    {"DeadHero", {-6, 0}, {-6, 0}, {-3, 1}, [](FlyLogic& h, AmbrixInput&) { h.vulnerable = false; }, false, {}},
    {"TouchOffTheHero", {-6, 0}, {-4, 0}, {-1, 1}, nullptr, false, {}},
};

class AimCases : public AmbrixInputTest, public ::testing::WithParamInterface<AimCase> {};

}  // namespace

TEST_P(AimCases, TheReleaseRequestsATeleportExactlyWhenAValidTargetShows) {
    const AimCase& c = GetParam();
    FlyLogic* hero = SpawnHero(c.hero);
    AmbrixInput* aim = AimOf(hero);
    ASSERT_NE(aim, nullptr);
    // The changes come before the touch, so the whole drag is judged under them. The dead hero is
    // therefore not vulnerable from the first press on.
    if (c.setUp) c.setUp(*hero, *aim);

    Drag(c.touch, c.finger);
    ASSERT_TRUE(aim->marker);
    // Checked while the finger is still down, because the release hides the marker in accepted and
    // refused cases alike.
    EXPECT_EQ(aim->marker->activeSelf(), c.aims);
    if (c.aims) ExpectNear(aim->aimTarget, c.target);

    Release();
    EXPECT_FALSE(aim->dragging);
    EXPECT_FALSE(aim->marker->activeSelf());
    EXPECT_EQ(hero->teleportPending, c.aims);
    if (c.aims) {
        ExpectNear(hero->teleportTarget, c.target);
        // The end point in the input manager is replaced by the accepted target. The blocked case
        // shows the difference: the finger lifted at x = 2, but the end point must read about
        // -0.13.
        ExpectNear(game::GameManager::GetInputManager()->touchEnd, c.target);
    }
}

INSTANTIATE_TEST_SUITE_P(Aims, AimCases, ::testing::ValuesIn(kAimCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AmbrixInputTest, ADragAndReleaseTeleportsTheHeroThroughItsAnimationEvents) {
    FlyLogic* hero = SpawnHero({-7, -4.5f});
    auto* teleported = Listen(Names::HeroTeleported, "teleported");
    Broadcast(Names::PlayStarted, hero);
    Frames(10);
    // The position is read once, as the arguments are evaluated. The hero flies on during the
    // drag, but what counts is that the touch begins on it.
    Drag(Position(hero), {-2, -3.5f});
    Release();
    EXPECT_TRUE(hero->InState<game::AmbrixTeleporting>());
    // Ten frames of flight, three of dragging and one of release cover at most 14 * 0.08 = 1.12
    // units, so an unmoved hero is still near -5.9. An immediate jump would put it near -2.
    EXPECT_LT(Position(hero).x, -5) << "the jump waits for the clip";
    Frames(12);
    EXPECT_EQ(teleported->calls, 1);
    EXPECT_EQ(teleported->lastSender, hero);
    EXPECT_NEAR(Position(hero).y, -3.5f, 1e-4);
    // At 0.08 units a frame, 0.3 leaves room for about three frames of flight after the jump. The
    // height must match closely because the flight is horizontal.
    EXPECT_NEAR(Position(hero).x, -2, 0.3f) << "flying on from the target";
    EXPECT_TRUE(log_.Contains(engine::LogType::Log, std::string(FlyLogic::TeleportLogPrefix) + "(-2.0, -3.5, 0.0)"));
    Frames(15);
    EXPECT_TRUE(hero->InState<game::AmbrixFlying>()) << "the clip's end resumed the flight";
    // Counted again after the clip has ended, so a second teleport signal at the resume would be
    // caught.
    EXPECT_EQ(teleported->calls, 1);
}

// The hero's colliders are off from the release until the clip resumes the flight: what it was aimed at must
// still lie under it then.
TEST_F(AmbrixInputTest, TheCollidersComeBackWithTheHeroNearWhereItWasAimed) {
    FlyLogic* hero = SpawnHero({-7, -4.5f});
    Broadcast(Names::PlayStarted, hero);
    Frames(10);
    Drag(Position(hero), {-2, -3.5f});
    Release();
    ASSERT_TRUE(hero->InState<game::AmbrixTeleporting>());
    // Stepping one frame at a time stops at the first frame back in flight, so the distance below
    // is measured before the hero flies far. The limit of 50 frames, one second, keeps a clip that
    // does not end from hanging the test; the assertion after the loop then reports it.
    for (int i = 0; i < 50 && hero->InState<game::AmbrixTeleporting>(); ++i) Frames(1);
    ASSERT_TRUE(hero->InState<game::AmbrixFlying>());
    EXPECT_TRUE(hero->GetComponent<engine::Collider2D>()->enabled());
    // The tolerance of 0.2 is two and a half frames of flight at normal speed.
    EXPECT_LE(Vector2::Distance(Position(hero), {-2, -3.5f}), 0.2f);
}

// The target stays the one aimed: a touch that ends before the jump rewrites the input manager's end point only.
TEST_F(AmbrixInputTest, ASecondTouchEndingBeforeTheJumpDoesNotMoveTheTarget) {
    FlyLogic* hero = SpawnHero({-7, -4.5f});
    Broadcast(Names::PlayStarted, hero);
    Drag(Position(hero), {-2, -3.5f});
    Release();
    // A different finger id, pressed while the teleport is pending, goes through the same input
    // manager as the first touch.
    input_.Press(2, Screen({6, 0}));  // inside the wall: a point no aim would accept
    Frames(1);
    input_.Release(2);
    Frames(1);
    // Proves that the second touch really reached the input manager. Without it the test would
    // also pass if that touch had been ignored altogether.
    ExpectNear(game::GameManager::GetInputManager()->touchEnd, {6, 0});
    Frames(10);
    EXPECT_NEAR(Position(hero).y, -3.5f, 1e-4);
    EXPECT_NEAR(Position(hero).x, -2, 0.3f);
}

TEST_F(AmbrixInputTest, TheLineRunsFromTheHeroToTheTargetTiledByItsLengthWhileTheMarkerStaysAtTheTouch) {
    FlyLogic* hero = SpawnHero({-6, 0});
    AmbrixInput* aim = AimOf(hero);
    aim->tilesPerUnit = 4;
    // The touch starts 0.3 above the hero's centre so that the two anchors can be told apart: the
    // line must start at y = 0 and the marker must stand at y = 0.3.
    Drag({-6, 0.3f}, {2, 0.3f});
    ASSERT_TRUE(aim->aimLine && aim->lineMaterial);
    EXPECT_EQ(aim->aimLine->GetPosition(0), Vector3(-6, 0, 0));
    EXPECT_EQ(aim->aimLine->GetPosition(1), Vector3(2, 0.3f, 0));
    EXPECT_EQ(aim->aimLine->startWidth, 0.35f);
    EXPECT_EQ(aim->aimLine->endWidth, 0.15f);
    EXPECT_EQ(aim->aimLine->material, aim->lineMaterial);
    // The drag is about 8.006 units long, so 4 tiles a unit give about 32, between the two limits
    // tested below. At 100 a unit the result would be about 800 and is cut to 50; at 0.5 it would
    // be about 4 and is raised to 20.
    EXPECT_NEAR(aim->lineMaterial->mainTextureScale.x, Vector3::Distance({-6, 0, 0}, {2, 0.3f, 0}) * 4, 1e-3);
    EXPECT_EQ(aim->marker->transform()->position(), Vector3(-6, 0.3f, 0));
    EXPECT_EQ(aim->aimLine->transform()->parent(), aim->marker->transform());

    aim->tilesPerUnit = 100;
    // The finger has not moved since the drag, so the tiling must be recomputed while the touch is
    // merely held.
    Frames(1);
    EXPECT_EQ(aim->lineMaterial->mainTextureScale.x, 50) << "at most maxTiling";
    aim->tilesPerUnit = 0.5f;
    Frames(1);
    EXPECT_EQ(aim->lineMaterial->mainTextureScale.x, 20) << "at least minTiling";
}

TEST_F(AmbrixInputTest, TheLevelsEndDropsTheDragWithoutATeleport) {
    FlyLogic* hero = SpawnHero({-6, 0});
    AmbrixInput* aim = AimOf(hero);
    Drag({-6, 0}, {-3, 1});
    ASSERT_TRUE(aim->marker->activeSelf());
    Broadcast(Names::LevelCompleted, hero);
    Frames(1);
    EXPECT_FALSE(aim->dragging);
    EXPECT_FALSE(aim->marker->activeSelf());
    // Sent straight to the listeners, because the level's end disables the input manager. The drag
    // must already be dropped by then, or this signal would complete it.
    Broadcast(Names::TouchEnded, game::GameManager::GetInputManager());
    EXPECT_FALSE(hero->teleportPending);
}

// Two incomplete set-ups share one frame: an aim under a hero but without a marker prefab, and an
// aim with no hero above it. Each must log its own error and then ignore touch signals.
TEST_F(AmbrixInputTest, WithoutAMarkerPrefabTheHeroCannotBeAimedAndTheSetUpSaysSo) {
    auto* go = engine::GameObject::Create("Hero");
    go->AddComponent<FlyLogic>();
    auto* child = engine::GameObject::Create("Aim");
    child->transform()->SetParent(go->transform());
    auto* aim = child->AddComponent<AmbrixInput>();
    auto* orphan = engine::GameObject::Create("Orphan")->AddComponent<AmbrixInput>();
    Frames(1);
    EXPECT_TRUE(log_.Contains(engine::LogType::Error, "no marker prefab"));
    EXPECT_TRUE(log_.Contains(engine::LogType::Error, "carries no FlyLogic"));
    Broadcast(Names::TouchBegan, game::GameManager::GetInputManager());
    Broadcast(Names::TouchEnded, game::GameManager::GetInputManager());
    // One check for both aims: neither may have started a drag.
    EXPECT_FALSE(aim->dragging || orphan->dragging);
}

// The pause switches input off mid-drag and the finger lifts unseen: after the resume, a drag that does not
// begin on the hero aims nothing and its release teleports nothing.
TEST_F(AmbrixInputTest, ADragCutByAPauseLeavesNothingArmed) {
    FlyLogic* hero = SpawnHero({-6, 0});
    AmbrixInput* aim = AimOf(hero);
    Drag({-6, 0}, {-3, 1});
    ASSERT_TRUE(aim->marker->activeSelf());
    Broadcast(Names::GamePaused, hero);
    // The finger lifts while input is off, so the aim gets no ordinary release. It has to clear
    // its drag because of the pause itself.
    Release();
    Frames(2);
    EXPECT_FALSE(aim->dragging);
    EXPECT_FALSE(aim->marker->activeSelf());
    Broadcast(Names::GameResumed, hero);
    Frames(1);

    // This drag is about 3.2 units long, far enough to aim, but starts well away from the hero at
    // (-6, 0). A drag flag left over from before the pause would make it show the marker and
    // teleport.
    Drag({-3, -3}, {0, -4});
    EXPECT_FALSE(aim->marker->activeSelf());
    Release();
    EXPECT_FALSE(hero->teleportPending);
}
