#pragma once
#include "engine/core/vector2.hpp"

namespace engine {

// p -> origin + ex * p.x + ey * p.y. Maps a collider's local space into the space of the body it is on.
struct Affine2 {
    Vector2 ex{1.0f, 0.0f};
    Vector2 ey{0.0f, 1.0f};
    Vector2 origin;

    Vector2 Apply(Vector2 p) const { return origin + ex * p.x + ey * p.y; }
    // A circle's radius grows with the larger of the two axis stretches.
    float MaxScale() const;
    // Equal up to float noise, so refitting a collider after its body moved is skipped.
    bool NearlyEquals(const Affine2& other) const;
};

}  // namespace engine
