/*
 * Keeps a set of particles that is aged, moved and topped up once a frame while the component is
 * enabled, by an Advance hooked into the Animation phase. Timed births and direct Emit calls both
 * go through Spawn, which enforces the particle limit.
 */
#include "engine/render/ellipsoid_particle_emitter.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/random.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"

namespace engine {

AMBRIX_COMPONENT(ParticleRenderer);
AMBRIX_COMPONENT(EllipsoidParticleEmitter);

namespace {
// Random::Range of two equal infinities would be NaN.
float Between(float a, float b) { return a == b ? a : Random::Range(a, b); }
}  // namespace

void EllipsoidParticleEmitter::Emit(int count) {
    for (int i = 0; i < count; ++i) Spawn();
}

void EllipsoidParticleEmitter::SetParticles(std::vector<Particle> particles) {
    if (particles.size() > size_t(kMaxParticles)) particles.resize(kMaxParticles);
    particles_ = std::move(particles);
}

void EllipsoidParticleEmitter::Advance(float deltaTime) {
    // Written as a negation so that NaN is turned away along with zero and negative steps.
    if (!(deltaTime > 0)) return;
    for (Particle& p : particles_) {
        p.energy -= deltaTime;
        p.position += p.velocity * deltaTime;
    }
    // Infinite energy stays infinite after the subtraction, so such particles never expire here.
    std::erase_if(particles_, [](const Particle& p) { return p.energy <= 0; });
    if (!emit) return;
    // The fraction of a birth is carried over. At 30 per second and steps of 0.02, 0.6 is owed and
    // none is born; the next step makes it 1.2, so one is born and 0.2 stays.
    owed_ += std::max(0.0f, Between(minEmission, maxEmission)) * double(deltaTime);
    int births = int(std::floor(owed_));
    owed_ -= births;
    Emit(births);
}

void EllipsoidParticleEmitter::Spawn() {
    if (particleCount() >= kMaxParticles) return;
    // The cube root spreads births evenly through the volume: half the radius holds an eighth of
    // it, and cbrt(0.125) is 0.5.
    Vector3 inside = Random::onUnitSphere() * std::cbrt(Random::value());
    Particle p;
    p.position = Vector3::Scale(inside, ellipsoid * 0.5f);
    if (useWorldSpace) p.position = transform()->TransformPoint(p.position);
    p.size = Between(minSize, maxSize);
    p.energy = p.startEnergy = Between(minEnergy, maxEnergy);
    particles_.push_back(p);
}

void EllipsoidParticleEmitter::OnEnable() {
    hook_.Attach(Phase::Animation, [this] { Advance(Time::deltaTime); });
}

void EllipsoidParticleEmitter::OnDisable() { hook_.Detach(); }

}  // namespace engine
