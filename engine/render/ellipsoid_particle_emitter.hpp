#pragma once
// The older style of particle component: a bag of particles that scripts may read and write wholesale, born
// inside an ellipsoid around the object, drawn by the ParticleRenderer on the same object. Particles age by
// the scaled frame time; with the default infinite energy they stay until cleared, so scripts can lay out
// still dots with it.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/mathf.hpp"
#include "engine/core/vector3.hpp"
#include "engine/render/frame_hook.hpp"
#include "engine/render/particle.hpp"
#include "engine/render/renderer.hpp"

namespace engine {

// Draws the particles of the EllipsoidParticleEmitter on its object.
class ParticleRenderer : public Renderer {};

class EllipsoidParticleEmitter : public Component {
public:
    static constexpr int kMaxParticles = 16384;  // births beyond this many live particles are dropped

    bool emit = true;           // continuous emission at minEmission..maxEmission per second
    float minEmission = 0;
    float maxEmission = 0;
    float minSize = 0.1f;       // units
    float maxSize = 0.1f;
    float minEnergy = Mathf::Infinity;  // seconds a particle lives
    float maxEnergy = Mathf::Infinity;
    Vector3 ellipsoid = Vector3::one;   // size of the region particles are born in
    bool useWorldSpace = true;  // positions are world positions; otherwise offsets in the object's space

    // Births count particles at once, whether or not emit is on.
    void Emit(int count);
    void ClearParticles() { particles_.clear(); }
    int particleCount() const { return int(particles_.size()); }
    // Read in place; changes reach the emitter only through SetParticles, which replaces the whole set.
    const std::vector<Particle>& particles() const { return particles_; }
    void SetParticles(std::vector<Particle> particles);

    // One simulation step, as the frame runs it.
    void Advance(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;

private:
    void Spawn();

    double owed_ = 0;
    std::vector<Particle> particles_;
    FrameHook hook_;
};

}  // namespace engine
