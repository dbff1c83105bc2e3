#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/random.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/render/particle_system.hpp"

using namespace engine;

// Replays a table of particle systems frame by frame and compares every bit of every particle, and the random
// sequence after them, with the results recorded from an earlier build. Level scripts follow exact trajectories,
// so the simulation may get faster but must not change by a single bit or a single random draw.
namespace {

struct Case {
    const char* name;
    ParticleSystemSimulationSpace space;
    float gravityModifier, shapeRadius, startSpeed, emissionRate, startLifetime, duration;
    bool loop;
    int maxParticles;
    std::vector<ParticleBurst> bursts;
    float deltaTime;
    int frames;
    int count;              // live particles at the end
    std::uint64_t digest;   // of every field of every live particle, in order
    float nextDraw;         // Random::value() after the run: the same number of draws were taken
};

std::uint64_t Digest(const std::vector<Particle>& particles) {
    std::uint64_t h = 14695981039346656037ull;
    auto mix = [&](float v) {
        h ^= std::bit_cast<std::uint32_t>(v);
        h *= 1099511628211ull;
    };
    for (const Particle& p : particles)
        for (float v : {p.position.x, p.position.y, p.position.z, p.velocity.x, p.velocity.y, p.velocity.z, p.energy,
                        p.startEnergy, p.size, p.rotation, p.color.r, p.color.g, p.color.b, p.color.a})
            mix(v);
    return h;
}

using Space = ParticleSystemSimulationSpace;

const Case kCases[] = {
    {"local, no gravity", Space::Local, 0, 0.5f, 3, 40, 0.6f, 1, true, 64, {}, 0.02f, 60,
     27, 0xb3cfcd4d76542db7ull, 0x1.dedea4p-4f},
    {"local, gravity turned into the object's space", Space::Local, 1.2f, 0.2f, 2, 25, 1.5f, 2, true, 64,
     {{0.5f, 6}, {0.1f, 4}, {0.5f, 2}}, 0.02f, 120, 44, 0x39bcd36c0689c5acull, 0x1.c84e14p-1f},
    {"world, object moving and turning", Space::World, 0.7f, 1, 4, 30, 0.8f, 0.5f, true, 48, {{0, 5}}, 0.02f, 90,
     34, 0x715c18213e0ab5e1ull, 0x1.e503bcp-2f},
    {"world, no gravity, uneven frame time", Space::World, 0, 0, 1, 12.5f, 3, 5, true, 64, {}, 0.0166f, 100,
     23, 0xc83e82d049baa707ull, 0x1.164cd2p-2f},
    {"long steps cross several loops", Space::Local, -0.5f, 0.3f, 2.5f, 9, 2.2f, 0.3f, true, 64,
     {{0.1f, 3}, {0.25f, 1}}, 0.7f, 8, 51, 0x231ab620e9367d85ull, 0x1.ccd1a4p-2f},
    {"births beyond the cap are dropped", Space::World, 1, 0.4f, 6, 500, 1, 1, true, 32, {{0.2f, 20}}, 0.02f, 40,
     32, 0x4418c7deb82fd4f5ull, 0x1.2e9bbep-1f},
    {"non-looping emission ends", Space::Local, 0.3f, 0.1f, 1.5f, 20, 0.5f, 0.6f, false, 64, {{0.3f, 4}}, 0.05f,
     18, 6, 0xb3a10c95dd4bf54dull, 0x1.1eb8aep-1f},
    {"fractional rate, bursts at the start", Space::Local, 2, 0, 0, 7.3f, 0.9f, 1.1f, true, 64, {{0, 3}, {0, 2}},
     0.033f, 70, 11, 0xc67fd18d2e3975aeull, 0x1.5d7f4ap-2f},
};

struct LifetimeChange {
    int frame;
    float startLifetime;
};

// Plays the case's system under a moving, turning, scaled parent, with three particles emitted halfway.
ParticleSystem* Play(const Case& c, std::span<const LifetimeChange> changes = {}) {
    Random::InitState(17);
    Transform* holder = GameObject::Create("holder")->transform();
    holder->SetPosition(Vector3(2, -1, 0));
    holder->SetEulerAngles(Vector3(0, 0, 30));
    holder->SetLocalScale(Vector3(1.5f, 0.5f, 1));
    GameObject* effect = GameObject::Create("effect");
    effect->SetActive(false);
    effect->transform()->SetParent(holder, false);
    effect->transform()->SetLocalPosition(Vector3(0.3f, 0.7f, 0));
    effect->transform()->SetLocalEulerAngles(Vector3(0, 0, -75));
    auto* ps = effect->AddComponent<ParticleSystem>();
    ps->simulationSpace = c.space;
    ps->gravityModifier = c.gravityModifier;
    ps->shapeRadius = c.shapeRadius;
    ps->startSpeed = c.startSpeed;
    ps->emissionRate = c.emissionRate;
    ps->startLifetime = c.startLifetime;
    ps->duration = c.duration;
    ps->loop = c.loop;
    ps->maxParticles = c.maxParticles;
    ps->bursts = c.bursts;
    ps->startSize = 0.35f;
    ps->startColor = Color(0.9f, 0.4f, 0.1f, 0.8f);
    effect->SetActive(true);

    for (int frame = 0; frame < c.frames; ++frame) {
        for (const LifetimeChange& change : changes)
            if (change.frame == frame) ps->startLifetime = change.startLifetime;
        if (frame == c.frames / 2) ps->Emit(3);
        World::Current().Step(c.deltaTime);
        holder->SetPosition(holder->position() + Vector3(0.05f, 0.02f, 0));
        holder->Rotate(Vector3(0, 0, 3));
    }
    return ps;
}

void ExpectRecorded(const ParticleSystem* ps, const Case& c) {
    EXPECT_EQ(ps->particleCount(), c.count) << c.name;
    EXPECT_EQ(Digest(ps->particles()), c.digest) << c.name;
    EXPECT_EQ(Random::value(), c.nextDraw) << c.name;
}

// A lifetime changed in play lets particles born after the change run out before older ones, or long after them,
// so the spent ones are not always the oldest.
struct Replanned {
    Case c;
    std::vector<LifetimeChange> changes;
};

const Replanned kReplanned[] = {
    {{"lifetime shortened in play", Space::Local, 0.8f, 0.3f, 2, 40, 1, 1, true, 64, {{0.2f, 5}}, 0.02f, 60,
      25, 0x0b40baa7459ebb69ull, 0x1.359ef2p-1f},
     {{20, 0.2f}, {45, 0.6f}}},
    {{"lifetime lengthened in play", Space::World, 0.5f, 0.2f, 3, 30, 0.3f, 0.7f, true, 64, {}, 0.02f, 60,
      21, 0x0c8d64aef7ee37b5ull, 0x1.74b882p-5f},
     {{15, 1.2f}, {40, 0.1f}}},
    {{"halfway emission with a short life among long ones", Space::World, 0, 0, 1.5f, 15, 2, 1, true, 64,
      {{0.5f, 8}}, 0.05f, 30, 37, 0x31749e8a30fd5c51ull, 0x1.3006e2p-1f},
     {{15, 0.12f}, {16, 2}}},
};

}  // namespace

TEST(ParticleSystemReplayTest, EverySettingGivesTheRecordedParticlesAndRandomDraws) {
    for (const Case& c : kCases) {
        World world;
        ExpectRecorded(Play(c), c);
    }
}

TEST(ParticleSystemReplayTest, ALifetimeChangedInPlayGivesTheRecordedParticlesAndRandomDraws) {
    for (const Replanned& r : kReplanned) {
        World world;
        ExpectRecorded(Play(r.c, r.changes), r.c);
    }
}
