/*
 * Reduces a 3D transform to the position and angle in radians used for a 2D body.
 */
#include "engine/physics/box2d_bridge.hpp"

#include <cmath>

#include "engine/core/transform.hpp"

namespace engine {

Pose2D PoseOf(const Transform& transform) {
    Vector3 position = transform.position();
    Vector3 right = transform.right();
    // A right axis pointing straight along z has no angle in the plane, so 0 is used.
    float angle = right.x == 0 && right.y == 0 ? 0.0f : std::atan2(right.y, right.x);
    return {b2Vec2(position.x, position.y), angle};
}

}  // namespace engine
