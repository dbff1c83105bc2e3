#include "engine/render/particle_system.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/random.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"

namespace engine {

AMBRIX_COMPONENT(ParticleSystemRenderer);
AMBRIX_COMPONENT(ParticleSystem);

namespace {
constexpr float kStandardGravity = 9.81f;
}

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
    for (int i = 0; i < count; ++i) Spawn(0);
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
    for (Particle& p : particles_) {
        p.energy -= deltaTime;
        Move(p, deltaTime);
    }
    std::erase_if(particles_, [](const Particle& p) { return p.energy <= 0; });
    if (emitting_) EmitDuring(deltaTime);
    if (state_ == State::Playing && !emitting_ && particles_.empty()) state_ = State::Stopped;
}

// Cuts the step at the loop ends, so every loop fires its bursts. Each particle is born at the moment its burst
// or the rate calls for, in the order of those moments, and has lived the rest of the step when the step ends;
// so the outcome is the same however the time is cut into steps. A rate birth falls at the end of the window
// that earned it, a burst at the start of its window, so at equal moments the rate's come first.
void ParticleSystem::EmitDuring(float deltaTime) {
    float elapsed = 0;
    while (emitting_ && elapsed < deltaTime) {
        if (!(duration > 0)) {
            emitting_ = false;
            break;
        }
        bool reachesEnd = deltaTime - elapsed >= duration - time_;
        float chunk = reachesEnd ? duration - time_ : deltaTime - elapsed;

        births_.clear();
        double rate = std::max(0.0f, emissionRate);
        double owedBefore = owed_;
        owed_ += rate * chunk;
        int earned = int(std::floor(owed_));
        for (int k = 1; k <= earned; ++k) births_.push_back((k - owedBefore) / rate);
        owed_ -= earned;
        for (const ParticleBurst& burst : bursts)
            if (burst.time >= time_ && burst.time < time_ + chunk) births_.insert(births_.end(), burst.count, burst.time - time_);
        std::sort(births_.begin(), births_.end());
        for (double moment : births_) Spawn(std::max(0.0f, deltaTime - float(elapsed + moment)));

        elapsed += chunk;
        time_ = reachesEnd ? duration : time_ + chunk;
        if (reachesEnd) {
            if (loop)
                time_ = 0;
            else
                emitting_ = false;
        }
    }
}

void ParticleSystem::Spawn(float age) {
    if (particleCount() >= maxParticles) return;
    float angle = Random::Range(0.0f, 2 * Mathf::PI);
    float radius = shapeRadius * std::sqrt(Random::value());
    Vector3 direction(std::cos(angle), std::sin(angle), 0);
    Particle p;
    p.position = direction * radius;
    p.velocity = direction * startSpeed;
    if (simulationSpace == ParticleSystemSimulationSpace::World) {
        p.position = transform()->TransformPoint(p.position);
        p.velocity = transform()->TransformDirection(p.velocity);
    }
    p.energy = p.startEnergy = startLifetime;
    p.size = startSize;
    p.color = startColor;
    p.energy -= age;
    if (p.energy <= 0) return;
    Move(p, age);
    particles_.push_back(p);
}

// Constant acceleration, integrated exactly, so a long step lands where many short ones would.
void ParticleSystem::Move(Particle& p, float seconds) const {
    Vector3 g = Gravity();
    p.position += p.velocity * seconds + g * (0.5f * seconds * seconds);
    p.velocity += g * seconds;
}

Vector3 ParticleSystem::Gravity() const {
    Vector3 g(0, -kStandardGravity * gravityModifier, 0);
    if (g == Vector3::zero || simulationSpace == ParticleSystemSimulationSpace::World) return g;
    return transform()->InverseTransformDirection(g);
}

void ParticleSystem::OnEnable() {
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
