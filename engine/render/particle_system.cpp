#include "engine/render/particle_system.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <functional>

#include "engine/core/random.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"

namespace engine {

AMBRIX_COMPONENT(ParticleSystemRenderer);
AMBRIX_COMPONENT(ParticleSystem);

namespace {
constexpr float kStandardGravity = 9.81f;
// Room is taken up front for at most this many particles; a system allowed more grows its list as it fills.
constexpr int kMostReserved = 1024;

// Constant acceleration over one stretch of time, integrated exactly, so a long step lands where many short ones
// would. What gravity adds is worked out once for all the particles it moves.
//
// A particle's position, velocity and energy lie side by side, so its flight is two sums of four lanes, with the
// same operations in the same order as one float at a time: the position (and the velocity's x, written again
// by the second sum) gains velocity * seconds + drop, then the velocity gains the gravity's pull and the energy
// loses the time aged (-0 where none is, which leaves every energy as it was).
struct Flight {
    using Lanes = float __attribute__((vector_size(16)));
    static constexpr size_t kPosition = offsetof(Particle, position), kVelocity = offsetof(Particle, velocity);
    static_assert(sizeof(Vector3) == 3 * sizeof(float) && kVelocity == kPosition + sizeof(Vector3) &&
                  offsetof(Particle, energy) == kVelocity + sizeof(Vector3));

    Flight(Vector3 gravity, float seconds, float ageing = 0)
        : seconds{seconds, seconds, seconds, seconds},
          drop{gravity.x * (0.5f * seconds * seconds), gravity.y * (0.5f * seconds * seconds),
               gravity.z * (0.5f * seconds * seconds), 0},
          gain{gravity.x * seconds, gravity.y * seconds, gravity.z * seconds, -ageing} {}

    void Move(Particle& p) const {
        char* bytes = reinterpret_cast<char*>(&p);
        Lanes position, velocity;
        std::memcpy(&position, bytes + kPosition, sizeof position);
        std::memcpy(&velocity, bytes + kVelocity, sizeof velocity);
        position += velocity * seconds + drop;
        velocity += gain;
        std::memcpy(bytes + kPosition, &position, sizeof position);
        std::memcpy(bytes + kVelocity, &velocity, sizeof velocity);
    }

    Lanes seconds;
    Lanes drop;
    Lanes gain;
};
}  // namespace

// What every birth of one step takes from the system's transform, which no birth moves.
struct ParticleSystem::Origin {
    Vector3 gravity;     // in the simulation space
    Matrix4x4 toWorld;   // world space only: where the shape lies
    Quaternion turn;     // world space only: which way it faces
};

void ParticleSystem::Play() {
    if (state_ == State::Stopped) Restart();
    state_ = State::Playing;
}

void ParticleSystem::Stop() {
    state_ = State::Stopped;
    emitting_ = false;
}

void ParticleSystem::Pause() { state_ = State::Paused; }

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
    if (count <= 0) return;
    const Origin origin = CurrentOrigin();
    for (int i = 0; i < count; ++i) Spawn(0, origin);
}

void ParticleSystem::Simulate(float t, bool restart) {
    if (restart) {
        Clear();
        Restart();
    }
    state_ = State::Playing;
    Advance(t);
    state_ = State::Paused;
}

void ParticleSystem::Restart() {
    time_ = 0;
    owed_ = 0;
    emitting_ = true;
}

void ParticleSystem::Advance(float deltaTime) {
    if (state_ == State::Paused || !(deltaTime > 0)) return;
    if (!particles_.empty()) AgeAndMove(deltaTime);
    if (emitting_) EmitDuring(deltaTime);
    if (state_ == State::Playing && !emitting_ && particles_.empty()) state_ = State::Stopped;
}

// Ages and moves every particle where it lies (the spent ones too, which go right after). With one lifetime for
// all, the particles run out oldest first, so the spent ones are the front of the list and go in one move; only
// when the lifetime changed in play can one run out behind a live one, and then a second pass takes those out,
// keeping the order.
void ParticleSystem::AgeAndMove(float deltaTime) {
    const Flight flight(Gravity(), deltaTime, deltaTime);
    size_t spentInFront = 0;
    bool spentBehind = false;
    // Taken once: the moves write through bytes, which the compiler must otherwise assume may change the list.
    Particle* const all = particles_.data();
    const size_t count = particles_.size();
    for (size_t i = 0; i < count; ++i) {
        flight.Move(all[i]);
        if (!(all[i].energy <= 0)) continue;
        if (i == spentInFront)
            ++spentInFront;
        else
            spentBehind = true;
    }
    particles_.erase(particles_.begin(), particles_.begin() + std::ptrdiff_t(spentInFront));
    if (spentBehind) std::erase_if(particles_, [](const Particle& p) { return p.energy <= 0; });
}

// Cuts the step at the loop ends, so every loop fires its bursts. Each particle is born at the moment its burst
// or the rate calls for, in the order of those moments, and has lived the rest of the step when the step ends;
// so the outcome is the same however the time is cut into steps. A rate birth falls at the end of the window
// that earned it, a burst at the start of its window, so at equal moments the rate's come first.
void ParticleSystem::EmitDuring(float deltaTime) {
    births_.clear();
    float elapsed = 0;
    while (emitting_ && elapsed < deltaTime) {
        if (!(duration > 0)) {
            emitting_ = false;
            break;
        }
        bool reachesEnd = deltaTime - elapsed >= duration - time_;
        float chunk = reachesEnd ? duration - time_ : deltaTime - elapsed;
        auto ageAt = [&](double moment) { return std::max(0.0f, deltaTime - float(elapsed + moment)); };

        size_t first = births_.size();
        double rate = std::max(0.0f, emissionRate);
        double owedBefore = owed_;
        owed_ += rate * chunk;
        int earned = int(std::floor(owed_));
        for (int k = 1; k <= earned; ++k) births_.push_back(ageAt((k - owedBefore) / rate));
        owed_ -= earned;
        size_t rateBirths = births_.size();
        for (const ParticleBurst& burst : bursts)
            if (burst.time >= time_ && burst.time < time_ + chunk)
                births_.insert(births_.end(), burst.count, ageAt(burst.time - time_));
        // The age falls as the moment grows, so the oldest first is the order of the moments. The rate's births
        // come in that order; only bursts fall in among them.
        if (births_.size() > rateBirths) std::sort(births_.begin() + first, births_.end(), std::greater<>());

        elapsed += chunk;
        time_ = reachesEnd ? duration : time_ + chunk;
        if (reachesEnd) {
            if (loop)
                time_ = 0;
            else
                emitting_ = false;
        }
    }
    if (births_.empty()) return;
    const Origin origin = CurrentOrigin();
    for (float age : births_) Spawn(age, origin);
}

void ParticleSystem::Spawn(float age, const Origin& origin) {
    if (particleCount() >= maxParticles) return;
    float angle = Random::Range(0.0f, 2 * Mathf::PI);
    float radius = shapeRadius * std::sqrt(Random::value());
    Vector3 direction(std::cos(angle), std::sin(angle), 0);
    Particle p;
    p.position = direction * radius;
    p.velocity = direction * startSpeed;
    if (simulationSpace == ParticleSystemSimulationSpace::World) {
        p.position = origin.toWorld.MultiplyPoint3x4(p.position);
        p.velocity = origin.turn * p.velocity;
    }
    p.energy = p.startEnergy = startLifetime;
    p.size = startSize;
    p.color = startColor;
    p.energy -= age;
    if (p.energy <= 0) return;
    Flight(origin.gravity, age).Move(p);
    particles_.push_back(p);
}

// The same as Transform's TransformPoint and TransformDirection give, taken once for all births of a step.
ParticleSystem::Origin ParticleSystem::CurrentOrigin() const {
    Origin origin{Gravity(), {}, {}};
    if (simulationSpace == ParticleSystemSimulationSpace::World) {
        origin.toWorld = transform()->localToWorldMatrix();
        origin.turn = transform()->rotation();
    }
    return origin;
}

Vector3 ParticleSystem::Gravity() const {
    Vector3 g(0, -kStandardGravity * gravityModifier, 0);
    if (g == Vector3::zero || simulationSpace == ParticleSystemSimulationSpace::World) return g;
    return transform()->InverseTransformDirection(g);
}

void ParticleSystem::OnEnable() {
    size_t room = size_t(std::clamp(maxParticles, 0, kMostReserved));
    particles_.reserve(room);
    births_.reserve(room);
    hook_.Attach(Phase::Animation, [this] { Advance(Time::deltaTime); });
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() { hook_.Detach(); }

void ParticleSystem::Fields(FieldVisitor& f) {
    f("duration", duration);
    f("loop", loop);
    f("startLifetime", startLifetime);
    f("startSpeed", startSpeed);
    f("startSize", startSize);
    f("startColor", startColor);
    f("gravityModifier", gravityModifier);
    f("shapeRadius", shapeRadius);
    f("simulationSpace", simulationSpace);
    f("emissionRate", emissionRate);
    f("bursts", bursts);
    f("maxParticles", maxParticles);
    f("playOnAwake", playOnAwake);
}

}  // namespace engine
