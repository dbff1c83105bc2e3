#pragma once
#include "engine/core/color.hpp"
#include "engine/core/vector3.hpp"

namespace engine {

// One live particle of a particle system or emitter, in that component's simulation space (its local space or
// the world).
struct Particle {
    Vector3 position;
    Vector3 velocity;        // units per second
    float energy = 0;        // seconds left to live; the particle is removed when it runs out
    float startEnergy = 0;   // its whole lifetime
    float size = 1;          // world units across
    float rotation = 0;      // degrees
    Color color = Color::white;
};

}  // namespace engine
