/*
 * Checks how an emitter creates particles on request and over time, how it hands them out and
 * takes them back, and how they run out. The fixture places the emitter's object away from the
 * origin so that world and local positions differ, and tests step the world to let time pass.
 */
#include <gtest/gtest.h>

#include "engine/core/random.hpp"
#include "engine/core/world.hpp"
#include "engine/render/ellipsoid_particle_emitter.hpp"

using namespace engine;

namespace {

class EmitterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fixed seed makes random birth positions the same on each run.
        Random::InitState(3);
        holder->transform()->SetPosition(Vector3(10, 20, 0));
    }
    // Declared before holder because members are initialized in this order, and the world must
    // exist when Create runs.
    World world;
    GameObject* holder = GameObject::Create("path");
    EllipsoidParticleEmitter* emitter = holder->AddComponent<EllipsoidParticleEmitter>();
};

}  // namespace

TEST_F(EmitterTest, ParticlesAreReadAsACopyAndWrittenBackWhole) {
    emitter->Emit(150);
    ASSERT_EQ(emitter->particleCount(), 150);
    std::vector<Particle> dots = emitter->particles();
    for (size_t i = 0; i < dots.size(); ++i) {
        dots[i].position = Vector3(float(i), 1, 0.1f);
        dots[i].color = Color::black;
        dots[i].size = 0.5f;
    }
    EXPECT_NE(emitter->particles()[7].position, Vector3(7, 1, 0.1f)) << "the copy is not the emitter's";

    emitter->SetParticles(dots);
    world.Run(3, 0.5f);
    std::vector<Particle> back = emitter->particles();
    ASSERT_EQ(back.size(), 150u) << "the default energy keeps particles until cleared";
    EXPECT_EQ(back[7].position, Vector3(7, 1, 0.1f));
    EXPECT_EQ(back[7].color, Color::black);
    EXPECT_EQ(back[7].size, 0.5f);

    dots.resize(20);
    dots[0].energy = 0.25f;
    emitter->SetParticles(dots);
    EXPECT_EQ(emitter->particleCount(), 20);
    // The first particle has 0.25 s of energy left and the step lasts 0.5 s, so it alone goes.
    world.Step(0.5f);
    EXPECT_EQ(emitter->particleCount(), 19) << "a particle whose energy runs out is removed";

    emitter->ClearParticles();
    EXPECT_EQ(emitter->particleCount(), 0);
}

TEST_F(EmitterTest, ParticlesAreBornInsideTheEllipsoidInTheChosenSpace) {
    emitter->ellipsoid = Vector3(2, 4, 0);
    // Birth order tells the two halves apart: the first 50 are in world space, and switching the
    // flag leaves their positions alone.
    emitter->Emit(50);
    emitter->useWorldSpace = false;
    emitter->Emit(50);
    auto all = emitter->particles();
    for (size_t i = 0; i < all.size(); ++i) {
        Vector3 offset = i < 50 ? all[i].position - Vector3(10, 20, 0) : all[i].position;
        // The semi-axes are half the ellipsoid's size, 1 and 2, hence the division by 2 * 2; the
        // excess over 1 allows for rounding.
        EXPECT_LE(offset.x * offset.x + offset.y * offset.y / 4, 1.0001f) << i;
        EXPECT_EQ(all[i].size, 0.1f);
    }
}

TEST_F(EmitterTest, EmitSwitchesContinuousEmission) {
    // Equal bounds leave no randomness in the rate: 20 per second for 0.5 s gives 10.
    emitter->minEmission = emitter->maxEmission = 20;
    world.Run(2, 0.25f);
    EXPECT_EQ(emitter->particleCount(), 10);
    emitter->emit = false;
    world.Run(2, 0.25f);
    EXPECT_EQ(emitter->particleCount(), 10);
    emitter->Emit(3);
    EXPECT_EQ(emitter->particleCount(), 13) << "Emit works with emission off";
}
