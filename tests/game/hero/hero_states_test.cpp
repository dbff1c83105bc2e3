/*
 * Checks what the hero's states do when they begin, run and end, with the prefab hero flown
 * through the headless fixture level. A test brings the hero into a state by broadcasting a
 * notification, by calling the hero or by changing the state on its machine, then looks at the
 * state, the trail's emission rate, the colliders or the notifications heard. Kills and broadcasts
 * act within the call and are checked without a frame in between, while a teleport request needs a
 * frame, since the flying update takes it up.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/physics/collider2d.hpp"
#include "engine/render/particle_system.hpp"
#include "game/hero/hero_states.hpp"
#include "tests/game/hero/hero_fixture.hpp"

using namespace hero_test;
using game::AmbrixDying;
using game::AmbrixEnding;
using game::AmbrixFlying;
using game::AmbrixIdle;
using game::AmbrixTeleporting;
using game::AmbrixTouched;

namespace {

class HeroStatesTest : public HeroFixture {
protected:
    void SetUp() override {
        HeroFixture::SetUp();
        hero = SpawnHero({-7, -4.5f});
        collider = hero->GetComponent<engine::Collider2D>();
        trail = hero->trailEffect.front().Get();
        trailRate = trail->emissionRate;
        // With a rate of zero a silenced trail would look the same as a restored one, so the tests
        // need a trail that emits.
        ASSERT_GT(trailRate, 0);
    }

    // In the teleporting state: the trail emits nothing and the hero's own colliders are off.
    bool Hidden() const { return trail->emissionRate == 0 && !collider->enabled(); }
    bool Restored() const { return trail->emissionRate == trailRate && collider->enabled(); }

    FlyLogic* hero = nullptr;
    engine::Collider2D* collider = nullptr;
    engine::ParticleSystem* trail = nullptr;
    float trailRate = 0;
};

}  // namespace

TEST_F(HeroStatesTest, ATeleportHidesTheHeroUntilItsClipEndsAndTheHeroFliesOnMeanwhile) {
    auto* touchArea = hero->transform()->Find("TouchArea")->GetComponent<engine::Collider2D>();
    Broadcast(Names::PlayStarted, hero);
    Frames(5);
    hero->RequestTeleport(Vector2(-3, -3));
    Frames(1);
    ASSERT_TRUE(hero->InState<AmbrixTeleporting>());
    EXPECT_FALSE(hero->teleportPending) << "taken up";
    EXPECT_TRUE(Hidden());
    EXPECT_TRUE(touchArea->enabled()) << "only the colliders of the hero's own object";
    EXPECT_TRUE(hero->moving);
    float x = Position(hero).x;
    Frames(5);
    // Five frames of 0.02 s make 0.1 s, so 0.4 units stand for a flying speed of 4 units per
    // second.
    EXPECT_NEAR(Position(hero).x, x + 0.4f, 1e-3) << "it keeps flying before the jump";

    // By the end of these frames 31 have run since the request (1 + 5 + 25), or 0.62 s, which is
    // enough for the clip to end and the hero to fly again.
    Frames(25);
    EXPECT_TRUE(hero->InState<AmbrixFlying>());
    EXPECT_TRUE(Restored());
}

TEST_F(HeroStatesTest, TheTrailGetsBackTheRatesOfTheHerosStartNotOfTheTeleportsBeginning) {
    Broadcast(Names::PlayStarted, hero);
    // The rate changes after the hero's start but before the teleport, so a state that saved the
    // rate at its own beginning would bring back 99.
    trail->emissionRate = 99;
    hero->RequestTeleport(Vector2(-3, -3));
    Frames(1);
    EXPECT_EQ(trail->emissionRate, 0);
    Frames(30);
    EXPECT_EQ(trail->emissionRate, trailRate);
}

// A kill or the level's end during a teleport: End restores the hero before the next state begins.
TEST_F(HeroStatesTest, LeavingTheTeleportAnyWayRestoresTheHeroFirst) {
    for (bool kill : {true, false}) {
        SCOPED_TRACE(kill ? "kill" : "level completed");
        FlyLogic* h = SpawnHero({-7, kill ? -2.5f : 4.5f});
        auto* c = h->GetComponent<engine::Collider2D>();
        Broadcast(Names::PlayStarted, h);
        h->RequestTeleport(Vector2(-3, -3));
        Frames(2);
        ASSERT_TRUE(h->InState<AmbrixTeleporting>());
        ASSERT_FALSE(c->enabled());
        if (kill)
            h->Kill(false);
        else
            Broadcast(Names::LevelCompleted, h);
        // No frame has run since the kill or the broadcast, so the colliders and the trail must be
        // restored within that very call.
        EXPECT_TRUE(c->enabled());
        EXPECT_EQ(h->trailEffect.front()->emissionRate, trailRate);
        EXPECT_TRUE(kill ? h->InState<AmbrixDying>() : h->InState<AmbrixEnding>());
        // Once the teleport has been left, ResumeFlying must change nothing, or a dying hero would
        // be back in flight.
        h->ResumeFlying();
        EXPECT_FALSE(h->InState<AmbrixFlying>());
        Frames(30);
        EXPECT_NE(Position(h), Vector2(-3, -3)) << "no jump after leaving the teleport";
    }
}

TEST_F(HeroStatesTest, ATeleportRequestedBeforePlayWaitsForTheFirstFlyingUpdate) {
    hero->RequestTeleport(Vector2(-3, -3));
    Frames(10);
    EXPECT_TRUE(hero->InState<AmbrixIdle>());
    EXPECT_TRUE(hero->teleportPending);
    Broadcast(Names::PlayStarted, hero);
    EXPECT_TRUE(hero->teleportPending) << "flying begins; its update takes the request up";
    Frames(1);
    EXPECT_TRUE(hero->InState<AmbrixTeleporting>());
}

TEST_F(HeroStatesTest, DyingAndEndingSetTheirTriggersAndTheEndingSwitchesInputBackOnWhenLeft) {
    game::InputManager* input = game::GameManager::GetInputManager();
    hero->machine->ChangeState<AmbrixEnding>();
    EXPECT_TRUE(input->disabled);
    EXPECT_TRUE(hero->animator->GetBool(game::HeroStateTriggers::EndingTrigger));
    // Kill replaces the ending state, and it is the leaving of that state that enables input
    // again, with no frame needed.
    hero->Kill(true);
    EXPECT_FALSE(input->disabled);
    EXPECT_FALSE(hero->vulnerable);
    EXPECT_TRUE(hero->animator->GetBool(game::HeroStateTriggers::DeathTrigger));
    EXPECT_EQ(game::HeroStateTriggers::DeathTrigger, Names::HeroDied);
}

TEST_F(HeroStatesTest, TheTouchedStateAnnouncesTouchAndReleaseWhenRegistered) {
    auto* touched = Listen(Names::HeroTouched, "touched");
    auto* released = Listen(Names::HeroReleased, "released");
    Broadcast(Names::PlayStarted, hero);
    EXPECT_EQ(touched->calls + released->calls, 0) << "the hero's machine never registers it";

    // Registered by hand so that both ends can be checked: the touch is announced when the state
    // begins, the release when flying replaces it.
    hero->machine->AddState(std::make_unique<AmbrixTouched>());
    hero->machine->ChangeState<AmbrixTouched>();
    EXPECT_EQ(touched->calls, 1);
    EXPECT_EQ(touched->lastSender, hero);
    hero->machine->ChangeState<AmbrixFlying>();
    EXPECT_EQ(released->calls, 1);
}
