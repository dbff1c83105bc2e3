/*
 * Drives the hero's state machine through broadcast signals and direct calls, and reads the result
 * from its state, flags, position and animator. A signal changes the state at once, while
 * movement, timers and clip events need frames, so the tests switch between checks right after a
 * signal and checks after a counted number of frames. Fifty frames make one second, which turns
 * each frame count into a distance or a time. Later tests try to disturb a dying or finished hero,
 * or build one without its parts, to pin down which requests must be ignored.
 */
#include <gtest/gtest.h>

#include "engine/physics/box_collider2d.hpp"
#include "engine/render/particle_system.hpp"
#include "game/hero/ambrix_input.hpp"
#include "game/hero/hero_states.hpp"
#include "game/hero/level_ending.hpp"
#include "game/level_objects/cloud.hpp"
#include "tests/game/hero/hero_fixture.hpp"

using namespace hero_test;
using engine::LogType;
using game::AmbrixDying;
using game::AmbrixEnding;
using game::AmbrixFlying;
using game::AmbrixIdle;
using game::AmbrixTeleporting;

namespace {

// An empty group counts as false here and in NonePlaying as well, so an effect missing from the
// prefab fails either expectation instead of passing unnoticed. The two are therefore not
// opposites: both are false for an empty or a partly playing group.
bool AllPlaying(const FlyLogic::ParticleGroup& group) {
    for (auto& system : group)
        if (!system->isPlaying()) return false;
    return !group.empty();
}

bool NonePlaying(const FlyLogic::ParticleGroup& group) {
    for (auto& system : group)
        if (system->isPlaying()) return false;
    return !group.empty();
}

class FlyLogicTest : public HeroFixture {
protected:
    // Relies on the scene holding a blower; callers use the result without a null check.
    game::Cloud* Blower() { return world.FindObjectOfType<game::Cloud>(); }
};

}  // namespace

// Pins the prefab's set-up before anything else relies on it: no gravity and no rotation, so that
// only the flight code moves the body, and the tag and layer by which other code recognizes the
// hero.
TEST_F(FlyLogicTest, ThePrefabIsAHeroThatStartsIdle) {
    FlyLogic* hero = SpawnHero({-6, 0});
    ASSERT_NE(hero, nullptr);
    engine::GameObject* go = hero->gameObject();
    EXPECT_EQ(go->tag, FlyLogic::PlayerTag);
    EXPECT_EQ(go->layer, engine::LayerMask::NameToLayer(game::AmbrixInput::HeroLayerName));
    ASSERT_TRUE(hero->body);
    EXPECT_EQ(hero->body->bodyType(), engine::RigidbodyType2D::Dynamic);
    EXPECT_EQ(hero->body->gravityScale(), 0);
    EXPECT_TRUE(hero->body->freezeRotation());
    EXPECT_NE(go->GetComponent<engine::BoxCollider2D>(), nullptr);
    EXPECT_NE(go->GetComponent<engine::AudioSource>(), nullptr);
    ASSERT_TRUE(hero->animator && hero->animator->runtimeAnimatorController());

    ASSERT_TRUE(hero->machine);
    EXPECT_TRUE(hero->InState<AmbrixIdle>());
    EXPECT_FALSE(hero->moving);
    EXPECT_TRUE(hero->vulnerable);
    EXPECT_EQ(hero->currentSpeed, 4);
    EXPECT_TRUE(NonePlaying(hero->teleportEffect));
    EXPECT_TRUE(NonePlaying(hero->releaseEffect));
    EXPECT_TRUE(NonePlaying(hero->shieldEffect));
    EXPECT_TRUE(AllPlaying(hero->trailEffect)) << "the trail is left as it woke";
    // The error log is checked before any frame is run here, so it covers the hero's own set-up.
    EXPECT_EQ(log_.Count(LogType::Error), 0);

    // The 20 frames would carry a flying hero 1.6 units, far more than an exact comparison
    // forgives.
    Frames(20);
    EXPECT_EQ(Position(hero), Vector2(-6, 0)) << "idle until play starts";
}

TEST_F(FlyLogicTest, FliesFourUnitsASecondFromThePlaySignalAndEightBoosted) {
    FlyLogic* hero = SpawnHero({-7, -4.5f});
    Broadcast(Names::PlayStarted, hero);
    EXPECT_TRUE(hero->InState<AmbrixFlying>());
    // 50 frames of 0.02 s at 4 units a second make 4 units, from -7 to -3. The boosted half covers
    // the same distance in 25 frames, from -3 to 1.
    Frames(50);
    EXPECT_NEAR(Position(hero).x, -3, 1e-3);
    EXPECT_NEAR(Position(hero).y, -4.5f, 1e-4);
    EXPECT_EQ(AnimatorState(hero), "Fly") << "through the start clip";

    Broadcast(Names::SpeedBoostCollected, hero);
    Frames(25);
    EXPECT_NEAR(Position(hero).x, 1, 1e-3);
}

TEST_F(FlyLogicTest, AWallBlocksTheFlightOnlyAfterAFifthOfASecondInFlight) {
    FlyLogic* hero = SpawnHero({6.2f, 0});  // 0.05 short of the wall
    Broadcast(Names::PlayStarted, hero);
    // One frame of free flight is 0.08 units, more than the gap of 0.05, so the hero is stopped
    // from the first frame on. Nine frames are 0.18 s, just under the limit of 0.2 s; five more
    // make 0.28 s.
    Frames(9);
    EXPECT_TRUE(hero->moving) << "stuck, but not yet 0.2 s in flight";
    float x = Position(hero).x;
    EXPECT_GT(x, 6.2f) << "up to the wall";
    EXPECT_LE(x, 6.25f);
    Frames(5);
    EXPECT_FALSE(hero->moving);
    EXPECT_EQ(AnimatorState(hero), "Blocked");
    // Being blocked clears the moving flag but is not a state of its own: the hero remains in its
    // flying state.
    EXPECT_TRUE(hero->InState<AmbrixFlying>());
    EXPECT_NEAR(Position(hero).x, x, 1e-3);
}

// The hero is left idle throughout, which shows that the timers do not depend on the flight. Both
// effects start together, so their different ends come from their own durations and from the
// renewal.
TEST_F(FlyLogicTest, ShieldAndBoostTimersRunApartInAnyState) {
    FlyLogic* hero = SpawnHero({-6, 0});
    auto* expired = Listen(Names::ShieldExpired, "expired");
    Broadcast(Names::ShieldCollected, hero);
    Broadcast(Names::SpeedBoostCollected, hero);
    EXPECT_TRUE(hero->shielded);
    EXPECT_TRUE(AllPlaying(hero->shieldEffect));
    // The shield effect replaces the trail while it lasts; the end of the test checks that the two
    // are swapped back.
    EXPECT_TRUE(NonePlaying(hero->trailEffect));
    EXPECT_EQ(hero->currentSpeed, 8);

    Frames(125);  // 2.5 s: a second shield starts its time over; the boost runs on
    Broadcast(Names::ShieldCollected, hero);
    Frames(115);  // 4.8 s
    // The first shield alone would have ended at 3.0 s. Still being shielded at 4.8 s shows that
    // the second one restarted the time, to end at 2.5 + 3 = 5.5 s.
    EXPECT_TRUE(hero->shielded);
    EXPECT_TRUE(hero->boosted);
    Frames(15);   // 5.1 s
    EXPECT_FALSE(hero->boosted);
    EXPECT_EQ(hero->currentSpeed, 4);
    EXPECT_TRUE(hero->shielded);
    // The first shield's original end must stay silent, or listeners would hear of an expiry while
    // the hero is still protected.
    EXPECT_EQ(expired->calls, 0);
    Frames(25);   // 5.6 s: the second shield's 3 s are up
    EXPECT_FALSE(hero->shielded);
    EXPECT_EQ(expired->calls, 1);
    EXPECT_EQ(expired->lastSender, hero);
    EXPECT_TRUE(NonePlaying(hero->shieldEffect));
    EXPECT_TRUE(AllPlaying(hero->trailEffect));
}

// One call of Kill on a prepared hero. dies tells whether this call causes the death, so it is
// false for a hero that is already dead, even when forced.
struct KillCase {
    const char* name;
    bool shielded;
    bool alreadyDead;
    bool force;
    bool dies;
};

void PrintTo(const KillCase& c, std::ostream* os) { *os << c.name; }

class KillCases : public FlyLogicTest, public ::testing::WithParamInterface<KillCase> {};

TEST_P(KillCases, OnlyAForcedKillGoesThroughAShield) {
    const KillCase& c = GetParam();
    FlyLogic* hero = SpawnHero({-6, 0});
    Broadcast(Names::PlayStarted, hero);
    if (c.alreadyDead) {
        // Forced, and given ten frames, so that the death clip is well under way when the second
        // kill arrives.
        hero->Kill(true);
        Frames(10);
    }
    if (c.shielded) Broadcast(Names::ShieldCollected, hero);
    // Attached after the first kill, yet the dead cases still expect one signal: it is sent near
    // the clip's end, later than the ten frames already played.
    auto* died = Listen(Names::HeroDied, "died");
    // Taken for all cases but compared only for the dead ones. A restarted clip would fall back to
    // about zero, while a continued one has moved past this value after a frame.
    float deathTime = hero->animator->GetCurrentAnimatorStateInfo().normalizedTime;

    hero->Kill(c.force);
    EXPECT_EQ(hero->InState<AmbrixDying>(), c.dies || c.alreadyDead);
    EXPECT_EQ(hero->vulnerable, !(c.dies || c.alreadyDead));
    Frames(1);
    if (c.alreadyDead) {
        EXPECT_GT(hero->animator->GetCurrentAnimatorStateInfo().normalizedTime, deathTime) << "not restarted";
    }
    // Long enough for the death clip to reach its signal, and for a second signal to show up if
    // the clip had been started twice.
    Frames(45);
    EXPECT_EQ(died->calls, c.dies || c.alreadyDead ? 1 : 0) << "once, at the end of the one death clip";
    EXPECT_EQ(hero->moving, !(c.dies || c.alreadyDead));
}

// A living hero dies unless it is shielded and the kill is unforced. No case combines a shield
// with an earlier death.
INSTANTIATE_TEST_SUITE_P(Kills, KillCases,
                         ::testing::Values(KillCase{"Unforced", false, false, false, true},
                                           KillCase{"UnforcedShielded", true, false, false, false},
                                           KillCase{"ForcedShielded", true, false, true, true},
                                           KillCase{"UnforcedDead", false, true, false, false},
                                           KillCase{"ForcedDead", false, true, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FlyLogicTest, ABlowerTurnsTheHeroAtTheTurnClipsEvent) {
    FlyLogic* hero = SpawnHero({-2.5f, 3});
    auto* entered = Listen(Names::CloudEntered, "entered");
    // Runs while the signal is being delivered, so it sees the moment between storing a direction
    // and flying it. This needs the hero to have handled the signal before the probe is called.
    entered->onCall = [hero](game_test::Probe&) {
        EXPECT_EQ(hero->nextDirection, Vector3(0, 1, 0));
        EXPECT_EQ(hero->moveDirection, Vector3(1, 0, 0)) << "the new direction waits for the turn";
    };
    Broadcast(Names::PlayStarted, hero);
    // Checks the scene's blower first, since the directions expected here depend on it blowing
    // straight up.
    EXPECT_EQ(Blower()->blowDirection, Vector2(0, 1));
    // 25 frames are 2 units, from -2.5 to -0.5, which must be enough to enter the blower. The next
    // 25 leave time for the turn clip's event and for a climb of more than half a unit.
    Frames(25);
    ASSERT_EQ(entered->calls, 1);
    Frames(25);
    EXPECT_EQ(hero->moveDirection, Vector3(0, 1, 0));
    EXPECT_GT(Position(hero).y, 3.5f);
    EXPECT_NEAR(Position(hero).x, -0.2f, 0.25f) << "the turn came inside the blower";
    EXPECT_EQ(entered->calls, 1) << "once per passage";
}

// Two different comparisons are at work. A blower's direction equal to the stored nextDirection is
// ignored; otherwise it is stored, and its distance from the flown moveDirection decides whether a
// turn is triggered. The lengths used, 0.63 and 0.45, lie on either side of that limit.
TEST_F(FlyLogicTest, BlowerDirectionsAreComparedWithTheStoredOneAndSmallTurnsWaitForTheNextStart) {
    FlyLogic* hero = SpawnHero({-6, 0});
    Broadcast(Names::PlayStarted, hero);
    Frames(15);
    game::Cloud* blower = Blower();

    blower->blowDirection = Vector2(0.8f, 0.6f);  // 0.63 away from (1, 0): a turn
    Broadcast(Names::CloudEntered, blower);
    EXPECT_TRUE(hero->animator->GetBool(FlyLogic::TurnTrigger));
    // Lets the turn clip reach its event, which copies the stored direction into the flown one,
    // and lets the animator use up the trigger so that the next check starts from false.
    Frames(20);
    EXPECT_EQ(hero->moveDirection, Vector3(0.8f, 0.6f, 0));
    EXPECT_EQ(hero->animator->GetFloat(FlyLogic::FlightDirectionParameter), 0.5f) << "upward";

    // Set by hand to lie about 1.9 from the blower's direction. If the repeat were judged against
    // the flown direction instead of the stored one, it would trigger a turn.
    hero->moveDirection = Vector3(-1, 0, 0);
    Broadcast(Names::CloudEntered, blower);  // equal to the stored direction: ignored, though the hero flies otherwise
    EXPECT_FALSE(hero->animator->GetBool(FlyLogic::TurnTrigger));

    blower->blowDirection = Vector2(-0.8f, -0.6f);
    hero->moveDirection = Vector3(-1, -0.2f, 0);  // 0.45 away: stored, no turn
    Broadcast(Names::CloudEntered, blower);
    EXPECT_FALSE(hero->animator->GetBool(FlyLogic::TurnTrigger));
    EXPECT_EQ(hero->moveDirection, Vector3(-1, -0.2f, 0));
    // A start takes over the stored direction, so a change too small for a turn is not lost but
    // takes effect here.
    hero->StartFlying();
    EXPECT_EQ(hero->moveDirection, Vector3(-0.8f, -0.6f, 0));
    EXPECT_EQ(hero->animator->GetFloat(FlyLogic::FlightDirectionParameter), 1.0f) << "downward";
    // The flight now has a negative x, so the hero is turned half around the y axis; it is not
    // tilted toward the slope.
    EXPECT_EQ(hero->transform()->localEulerAngles(), Vector3(0, 180, 0)) << "mirrored to face left";
}

TEST_F(FlyLogicTest, ACloudEnteredFromAnythingButABlowerIsLoggedAndChangesNothing) {
    FlyLogic* hero = SpawnHero({-6, 0});
    Broadcast(Names::PlayStarted, hero);
    // Counts from what is already in the log, so the two bad senders must add exactly one error
    // each.
    int errors = log_.Count(LogType::Error);
    Broadcast(Names::CloudEntered, hero);
    Broadcast(Names::CloudEntered, nullptr);
    EXPECT_EQ(hero->nextDirection, Vector3(1, 0, 0));
    EXPECT_EQ(log_.Count(LogType::Error), errors + 2);
    EXPECT_TRUE(log_.Contains(LogType::Error, "not a blower"));
}

TEST_F(FlyLogicTest, TheEndingEasesTheHeroIntoTheGoalPointWithInputOff) {
    FlyLogic* hero = SpawnHero({-6, 0});
    Broadcast(Names::PlayStarted, hero);
    Frames(5);
    // Switched off on purpose. A disabled component gets no updates, so the ending has to enable
    // it again before the easing can run.
    hero->SetEnabled(false);
    Vector3 before = hero->transform()->position();
    Broadcast(Names::LevelCompleted, world.FindObjectOfType<game::LevelEnding>());
    EXPECT_EQ(hero->goalPosition, Vector3(6, -3.5f, 0));
    EXPECT_TRUE(hero->InState<AmbrixEnding>());
    EXPECT_TRUE(hero->enabled()) << "switched on again to ease";
    EXPECT_TRUE(hero->levelEnded);
    EXPECT_FALSE(hero->moving);
    EXPECT_TRUE(game::GameManager::GetInputManager()->disabled);

    Frames(1);
    // Each frame covers 3 * 0.02 = 6% of what is left. From about x = -5.6 to 6 that makes a first
    // step of about 0.7, and later steps shrink.
    Vector3 expected = before + (hero->goalPosition - before) * (3 * kFrame);
    EXPECT_NEAR(hero->transform()->position().x, expected.x, 1e-4);
    EXPECT_NEAR(hero->transform()->position().y, expected.y, 1e-4);
    // After 200 frames about 0.94^200 of the way remains, roughly four millionths. Of some 12
    // units that is about 0.00005, well within the tolerance.
    Frames(200);
    EXPECT_NEAR(Vector3::Distance(hero->transform()->position(), hero->goalPosition), 0, 1e-3);

    // Late calls from a clip or a repeated play signal must not pull the hero out of its ending,
    // which is final like a death.
    hero->ResumeFlying();
    hero->StartFlying();
    Broadcast(Names::PlayStarted, hero);
    EXPECT_TRUE(hero->InState<AmbrixEnding>());
    EXPECT_FALSE(hero->moving);
}

TEST_F(FlyLogicTest, WithoutAGoalTheEndingKeepsTheHeroWhereItIs) {
    FlyLogic* hero = SpawnHero({-6, 0});
    // Destroyed at once, not at the end of the frame, so that the search for a goal during the
    // next signal finds nothing.
    engine::Object::DestroyImmediate(world.FindObjectOfType<game::LevelEnding>());
    Broadcast(Names::LevelCompleted, hero);
    EXPECT_TRUE(log_.Contains(LogType::Error, "no goal"));
    Frames(20);
    EXPECT_EQ(Position(hero), Vector2(-6, 0));
}

// The revive fault: a dying hero must stay dead, whatever a clip or a late play signal asks.
TEST_F(FlyLogicTest, NothingRevivesADyingHero) {
    FlyLogic* hero = SpawnHero({-6, 0});
    Broadcast(Names::PlayStarted, hero);
    hero->RequestTeleport(Vector2(-2, 2));
    // The request is not carried out immediately; it takes a few frames to enter the teleporting
    // state. The kill then comes before the jump, whose target lies 4 units away.
    Frames(3);
    ASSERT_TRUE(hero->InState<AmbrixTeleporting>());
    hero->Kill(false);

    hero->ResumeFlying();  // the end of a teleport clip still running
    EXPECT_TRUE(hero->InState<AmbrixDying>());
    Broadcast(Names::PlayStarted, hero);
    EXPECT_TRUE(hero->InState<AmbrixDying>());
    hero->StartFlying();
    EXPECT_FALSE(hero->moving);
    Frames(10);
    EXPECT_FALSE(hero->vulnerable);
    // The jump would land at x = -2, so a margin of 0.5 is wide enough for the flight before the
    // kill and still rules out the teleport.
    EXPECT_NEAR(Position(hero).x, -6, 0.5f) << "no jump, no flight";
    EXPECT_EQ(AnimatorState(hero), "Death");
}

TEST_F(FlyLogicTest, ASecondPlaySignalChangesNoStateAndSetsTheStartTriggerAgain) {
    FlyLogic* hero = SpawnHero({-7, -4.5f});
    Broadcast(Names::PlayStarted, hero);
    Frames(20);
    // 20 frames are 0.4 s in flight. Re-entering the state would reset this time, so exact
    // equality after the second signal shows that it was left alone.
    float elapsed = hero->machine->ElapsedInState();
    ASSERT_GT(elapsed, 0.3f);
    Broadcast(Names::PlayStarted, hero);
    EXPECT_EQ(hero->machine->ElapsedInState(), elapsed) << "no End, no Begin: the time in state goes on";
    // Read before a frame runs, because the animator clears a trigger once a transition uses it.
    EXPECT_TRUE(hero->animator->GetBool(FlyLogic::StartTrigger));
}

TEST_F(FlyLogicTest, AHeroMissingItsPartsIsLoggedAndNeverFails) {
    auto* go = engine::GameObject::Create("Hero");
    // Without gravity, any movement in this test can come only from the hero's own code, so the
    // position can be compared with the origin exactly.
    go->AddComponent<engine::Rigidbody2D>()->SetGravityScale(0);
    auto* hero = go->AddComponent<FlyLogic>();
    Frames(1);
    EXPECT_TRUE(log_.Contains(LogType::Error, std::string(FlyLogic::TeleportEffectChildName)));
    // With its parts missing, the set-up stops before a state machine exists. The calls that
    // follow must each cope with its absence.
    EXPECT_FALSE(hero->machine);
    Broadcast(Names::PlayStarted, hero);
    hero->Kill(true);
    hero->StartFlying();
    hero->ResumeFlying();
    hero->SpawnTeleportEffectCopy();
    Frames(5);
    EXPECT_EQ(go->transform()->position(), Vector3(0, 0, 0));

    auto* bare = engine::GameObject::Create("Bare")->AddComponent<FlyLogic>();
    Frames(1);
    EXPECT_TRUE(log_.Contains(LogType::Error, "no Rigidbody2D"));
    bare->StartFlying();
    // Forces the flag that the start refused to set, so the following frames run the movement with
    // no body to move. There is no assertion after it: the test passes by getting through those
    // frames.
    bare->moving = true;
    Frames(2);
}

TEST_F(FlyLogicTest, AReleasedAimPlaysTheReleaseEffectAndLeavesACopyOfTheTeleportEffectBehindForItsLifetime) {
    FlyLogic* hero = SpawnHero({-6, 0});
    hero->PlayReleaseEffect();
    hero->SpawnTeleportEffectCopy();
    EXPECT_TRUE(AllPlaying(hero->releaseEffect));
    const std::string copyName = std::string(FlyLogic::TeleportEffectChildName) + "(Clone)";
    engine::GameObject* copy = world.Find(copyName);
    ASSERT_NE(copy, nullptr);
    // The copy stands in the scene root so that it stays where the hero was instead of travelling
    // with it.
    EXPECT_EQ(copy->transform()->parent(), nullptr);
    EXPECT_EQ(copy->transform()->position(), Vector3(-6, 0, 0));
    // 140 frames are 2.8 s and 20 more make 3.2 s, so the copy's lifetime must end between the
    // two.
    Frames(140);
    EXPECT_TRUE(world.Find(copyName)) << "kept for effectLifetime";
    Frames(20);
    EXPECT_FALSE(world.Find(copyName));

    // A teleport system right on the named child: its parent is the hero, which is never copied.
    engine::Transform* holder = hero->transform()->Find(FlyLogic::TeleportEffectChildName);
    // Replaces the prefab's group with a system sitting on the named child itself. Copying that
    // system's parent would then duplicate the whole hero.
    hero->teleportEffect = {holder->gameObject()->AddComponent<engine::ParticleSystem>()};
    hero->SpawnTeleportEffectCopy();
    // A second FlyLogic in the scene would mean that the hero had been copied. The first copy is
    // gone by now, so finding the name again below proves that a new one was made.
    EXPECT_EQ(world.FindObjectsOfType<FlyLogic>().size(), 1u);
    EXPECT_TRUE(world.Find(copyName));
}
