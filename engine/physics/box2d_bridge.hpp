#pragma once
// What the physics sources share about Box2D: conversions, the plane pose of a transform, and the components
// behind Box2D's user data. For the physics sources only; nothing else includes Box2D.
#include <box2d/b2_fixture.h>
#include <box2d/b2_math.h>

#include "engine/core/vector2.hpp"

namespace engine {

class Collider2D;
class Transform;

inline b2Vec2 ToB2(Vector2 v) { return b2Vec2(v.x, v.y); }
inline Vector2 ToVector2(b2Vec2 v) { return Vector2(v.x, v.y); }

struct Pose2D {
    b2Vec2 position;
    float angle = 0;  // radians
};

// A transform's frame in the plane: its position and the direction of its x axis (a mirrored or tilted
// transform keeps the rest of its rotation in the shapes fitted to this frame).
Pose2D PoseOf(const Transform& transform);

inline Collider2D* ColliderOf(b2Fixture* fixture) {
    return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
}

}  // namespace engine
