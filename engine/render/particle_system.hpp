#pragma once
// A particle effect simulated on the CPU once per frame (in the animation phase, with scaled time): particles
// are born at the system's position by rate and by bursts, fly out in a random direction in the xy plane,
// fall with gravity and die at the end of their lifetime. Random draws come from engine::Random, so a seeded
// run is repeated exactly; results do not depend on how the time is cut into frames.
#include <span>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/field_visitor.hpp"
#include "engine/core/game_object.hpp"
#include "engine/render/frame_hook.hpp"
#include "engine/render/particle.hpp"
#include "engine/render/renderer.hpp"

namespace engine {

enum class ParticleSystemSimulationSpace { Local, World };
inline constexpr EnumName kSimulationSpaceNames[] = {{"Local", 0}, {"World", 1}};
inline std::span<const EnumName> EnumNames(ParticleSystemSimulationSpace) { return kSimulationSpaceNames; }

// Draws the particles of the ParticleSystem on its object as camera-facing squares of their size.
class ParticleSystemRenderer : public Renderer {};

struct ParticleBurst {
    float time = 0;  // seconds into each loop, from 0 up to (not including) the duration
    int count = 0;
    void Fields(FieldVisitor& f) {
        f("time", time);
        f("count", count);
    }
};

class ParticleSystem : public Component {
public:
    using RequiredComponents = Requires<ParticleSystemRenderer>;

    float duration = 5;        // seconds of one loop of emission
    bool loop = true;          // emission starts over after the duration; otherwise it ends there
    float startLifetime = 5;   // seconds
    float startSpeed = 5;      // units per second
    float startSize = 1;       // units
    Color startColor = Color::white;
    float gravityModifier = 0; // multiple of the standard gravity (9.81 units/s^2 down the world's y)
    float shapeRadius = 0;     // particles are born within this distance of the system, moving away from it
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    float emissionRate = 10;   // particles per second while emitting
    std::vector<ParticleBurst> bursts;
    int maxParticles = 1000;   // births beyond this many live particles are dropped
    bool playOnAwake = true;   // plays whenever the object becomes active

    // Starts emitting from the beginning, or resumes a paused system.
    void Play();
    // Ends emission; the live particles play out.
    void Stop();
    // Freezes the system, particles and all, until Play.
    void Pause();
    // Removes the live particles; emission goes on as it was.
    void Clear();
    // Births count particles at once, in any state.
    void Emit(int count);
    // Fast-forwards by t seconds (from the beginning when restart is set) and leaves the system paused.
    void Simulate(float t, bool restart = true);

    bool isPlaying() const { return state_ == State::Playing; }
    bool isPaused() const { return state_ == State::Paused; }
    bool isStopped() const { return state_ == State::Stopped; }
    // Playing, or particles still alive.
    bool IsAlive() const { return isPlaying() || !particles_.empty(); }
    float time() const { return time_; }  // seconds into the current loop
    int particleCount() const { return int(particles_.size()); }
    // The live particles in the simulation space, for drawing.
    const std::vector<Particle>& particles() const { return particles_; }

    // One simulation step, as the frame runs it.
    void Advance(float deltaTime);

    // Room for maxParticles live particles (up to a bound) and as many births of one step is taken here, so a
    // steady frame allocates nothing.
    void OnEnable() override;
    void OnDisable() override;
    void Fields(FieldVisitor& f);

private:
    enum class State { Stopped, Playing, Paused };

    struct Origin;

    void Restart();
    void AgeAndMove(float deltaTime);
    void EmitDuring(float deltaTime);
    void Spawn(float age, const Origin& origin);
    Origin CurrentOrigin() const;
    Vector3 Gravity() const;

    State state_ = State::Stopped;
    bool emitting_ = false;
    float time_ = 0;
    double owed_ = 0;  // fraction of a particle the rate has earned but not yet born
    std::vector<Particle> particles_;
    std::vector<float> births_;  // ages at the end of the step being emitted, oldest first
    FrameHook hook_;
};

}  // namespace engine
