/*
 * Checks when a particle system creates, moves and removes particles, and how Play, Pause, Stop,
 * Clear and Simulate change its state. A system is driven either by stepping the world or by
 * calling Simulate directly. Counts follow from rate times elapsed time, and most steps last 0.125
 * s, which a float holds exactly, so the sums don't drift across a birth time.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/random.hpp"
#include "engine/core/world.hpp"
#include "engine/render/particle_system.hpp"

using namespace engine;

namespace {

class ParticleSystemTest : public ::testing::Test {
protected:
    void SetUp() override { Random::InitState(5); }

    // A system that emits `rate` particles per second of a long life and never loops over within the test.
    ParticleSystem* MakeSystem(float rate) {
        // The long life and duration keep deaths and loop restarts out of the counts; tests about
        // those shorten the values themselves.
        auto* ps = GameObject::Create("effect")->AddComponent<ParticleSystem>();
        ps->emissionRate = rate;
        ps->startLifetime = 100;
        ps->duration = 100;
        return ps;
    }

    World world;
};

}  // namespace

TEST_F(ParticleSystemTest, RateEmitsItsCountOverTime) {
    ParticleSystem* ps = MakeSystem(10);
    EXPECT_TRUE(ps->isPlaying()) << "plays on awake";
    // Frames count from the start of the test, not from the previous row. At 10 per second, 3
    // frames are 0.375 s or 3.75 births, and just the 3 whole ones exist yet.
    struct Case { int frames; int expected; };
    const Case cases[] = {{1, 1}, {2, 2}, {3, 3}, {8, 10}, {16, 20}};
    int done = 0;
    for (const Case& c : cases) {
        world.Run(c.frames - done, 0.125f);
        done = c.frames;
        EXPECT_EQ(ps->particleCount(), c.expected) << "after " << c.frames * 0.125f << " s";
    }
}

TEST_F(ParticleSystemTest, ResultDoesNotDependOnHowTimeIsCutIntoSteps) {
    auto run = [&](int steps) {
        // Both runs start from the same seed, so particle i has the same random shape and
        // direction in each, provided the draws come in the same order.
        Random::InitState(11);
        ParticleSystem* ps = MakeSystem(12);
        ps->startSpeed = 2;
        ps->gravityModifier = 1;
        ps->shapeRadius = 0.5f;
        ps->bursts = {{0.3f, 3}};
        // Restarts at time zero and leaves the system paused; the later calls pass false so that
        // they continue from there.
        ps->Simulate(0);
        for (int i = 0; i < steps; ++i) ps->Simulate(1.0f / steps, false);
        return ps->particles();
    };
    std::vector<Particle> once = run(1), cut = run(8);
    // One second at 12 per second gives 12, and the burst adds 3.
    ASSERT_EQ(once.size(), 15u);
    ASSERT_EQ(cut.size(), once.size());
    for (size_t i = 0; i < once.size(); ++i) {
        EXPECT_NEAR(once[i].position.x, cut[i].position.x, 1e-4f) << i;
        EXPECT_NEAR(once[i].position.y, cut[i].position.y, 1e-4f) << i;
        EXPECT_NEAR(once[i].energy, cut[i].energy, 1e-4f) << i;
    }
    EXPECT_NEAR(once[0].energy, 100 - (1 - 1.0f / 12), 1e-4f) << "the first was born after 1/12 s";
}

TEST_F(ParticleSystemTest, GravityPullsDownTheWorldYAlsoInATurnedLocalSpace) {
    ParticleSystem* ps = MakeSystem(0);
    ps->startSpeed = 0;
    ps->gravityModifier = 1;
    ps->transform()->SetPosition(Vector3(3, 0, 0));
    // With this turn, world down is no longer local down, so gravity applied along the local y
    // axis would move the particle along world x.
    ps->transform()->SetEulerAngles(Vector3(0, 0, 90));
    ps->Emit(1);
    world.Run(4, 0.25f);
    Vector3 where = ps->transform()->TransformPoint(ps->particles()[0].position);
    EXPECT_NEAR(where.x, 3, 1e-4f);
    // The exact fall after 1 s is half of g. Adding velocity step by step at 0.25 s would
    // overshoot to 0.625 g, so the motion has to be integrated exactly.
    EXPECT_NEAR(where.y, -0.5f * 9.81f, 1e-4f);
}

TEST_F(ParticleSystemTest, BurstsFireOncePerLoop) {
    ParticleSystem* ps = MakeSystem(0);
    ps->duration = 1;
    ps->bursts = {{0, 5}, {0.5f, 2}};
    world.Run(2, 0.125f);
    EXPECT_EQ(ps->particleCount(), 5);
    world.Run(4, 0.125f);
    EXPECT_EQ(ps->particleCount(), 7);
    // Time is now 2.25 s: the loop begun at 1 s adds 5 and 2, and the one begun at 2 s adds 5, so
    // 7 + 12 = 19.
    world.Run(12, 0.125f);
    EXPECT_EQ(ps->particleCount(), 19) << "two more loops began, one reached its middle";

    ps->Simulate(2.25f);
    EXPECT_EQ(ps->particleCount(), 19) << "one long step fires every loop's bursts too";
}

TEST_F(ParticleSystemTest, NonLoopingSystemEndsItsEmissionThenStopsWhenTheLastParticleDies) {
    ParticleSystem* ps = MakeSystem(10);
    ps->loop = false;
    ps->duration = 1;
    ps->startLifetime = 0.5f;
    world.Run(8, 0.125f);
    // Births come each 0.1 s, and at 1 s those from 0.6 to 1.0 are younger than their 0.5 s life.
    EXPECT_EQ(ps->particleCount(), 5) << "the ones born in the last half second";
    EXPECT_TRUE(ps->isPlaying());
    world.Run(3, 0.125f);
    EXPECT_TRUE(ps->isPlaying());
    // At 1.375 s the particles born at 0.9 and 1.0 remain. The system still counts as playing
    // although its emission has ended.
    EXPECT_EQ(ps->particleCount(), 2);
    world.Run(2, 0.125f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isStopped());
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, StopPauseClearAndPlay) {
    ParticleSystem* ps = MakeSystem(10);
    ps->startSpeed = 1;
    world.Run(4, 0.125f);
    ASSERT_EQ(ps->particleCount(), 5);

    ps->Pause();
    Vector3 where = ps->particles()[0].position;
    world.Run(8, 0.125f);
    EXPECT_TRUE(ps->isPaused());
    EXPECT_EQ(ps->particleCount(), 5);
    EXPECT_EQ(ps->particles()[0].position, where) << "a paused system does not move its particles";

    ps->Play();
    world.Run(4, 0.125f);
    // The second spent paused must not be caught up: 0.5 s before and 0.5 s after make 10 births.
    EXPECT_EQ(ps->particleCount(), 10) << "resumed where it was";

    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    world.Run(4, 0.125f);
    EXPECT_EQ(ps->particleCount(), 10) << "no births after Stop; the live ones go on";
    EXPECT_NE(ps->particles()[0].position, where);
    EXPECT_TRUE(ps->IsAlive());

    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0);
    ps->Play();
    world.Run(1, 0.125f);
    EXPECT_EQ(ps->particleCount(), 1) << "Play after Stop starts over";
}

TEST_F(ParticleSystemTest, SimulateFastForwardsAndLeavesTheSystemPausedUntilPlay) {
    ParticleSystem* ps = MakeSystem(100);
    world.Run(3, 0.125f);
    ps->Simulate(0.1f);
    EXPECT_EQ(ps->particleCount(), 10) << "restarted: the earlier particles are gone";
    EXPECT_TRUE(ps->isPaused());
    world.Run(2, 0.125f);
    EXPECT_EQ(ps->particleCount(), 10);
    ps->Play();
    world.Run(1, 0.125f);
    // Play continues from the simulated 0.1 s, so the total is 0.225 s, or 22.5 births, of which
    // 22 are complete.
    EXPECT_EQ(ps->particleCount(), 22);
}

TEST_F(ParticleSystemTest, LocalParticlesMoveWithTheObjectWorldParticlesStayBehind) {
    ParticleSystem* local = MakeSystem(0);
    ParticleSystem* world_ = MakeSystem(0);
    world_->simulationSpace = ParticleSystemSimulationSpace::World;
    for (ParticleSystem* ps : {local, world_}) {
        ps->startSpeed = 0;
        ps->transform()->SetPosition(Vector3(1, 2, 0));
        ps->Emit(1);
        // Moving the object after the birth is what separates the two spaces; until then both
        // particles are at the same place in the world.
        ps->transform()->SetPosition(Vector3(6, 2, 0));
    }
    world.Step(0.125f);
    EXPECT_EQ(local->particles()[0].position, Vector3(0, 0, 0)) << "kept in the object's space";
    EXPECT_EQ(world_->particles()[0].position, Vector3(1, 2, 0)) << "kept where it was born";
}

TEST_F(ParticleSystemTest, LiveParticlesAreCappedAndInactiveObjectsAreNotSimulated) {
    ParticleSystem* ps = MakeSystem(100);
    ps->maxParticles = 7;
    world.Run(4, 0.125f);
    EXPECT_EQ(ps->particleCount(), 7);

    ps->Clear();
    ps->gameObject()->SetActive(false);
    world.Run(4, 0.125f);
    EXPECT_EQ(ps->particleCount(), 0);
    ps->gameObject()->SetActive(true);
    world.Run(1, 0.125f);
    // One step brings 12 births at this rate, enough to reach the cap of 7 again.
    EXPECT_EQ(ps->particleCount(), 7) << "playing again once active";
}

TEST_F(ParticleSystemTest, AVeryHighCapDoesNotKeepTheSystemFromPlaying) {
    auto* effect = GameObject::Create("effect");
    // Kept inactive while it is set up, so the system first plays with the huge cap already in
    // place. Reserving room for that many particles would take many gigabytes.
    effect->SetActive(false);
    auto* ps = effect->AddComponent<ParticleSystem>();
    ps->maxParticles = std::numeric_limits<int>::max();
    ps->emissionRate = 40;
    effect->SetActive(true);
    world.Run(4, 0.125f);
    EXPECT_EQ(ps->particleCount(), 20) << "room is taken up front for a bounded number only";
}
