/*
 * Builds a Box2D distance joint from a rest length, a frequency and a damping ratio. These values
 * go into the joint only in Create, so each setter stores its value and then calls Rebuild.
 */
#include "engine/physics/spring_joint2d.hpp"

#include <algorithm>

#include <box2d/b2_body.h>
#include <box2d/b2_distance_joint.h>
#include <box2d/b2_world.h>

#include "engine/core/registry.hpp"
#include "engine/physics/physics2d.hpp"

namespace engine {

AMBRIX_COMPONENT(SpringJoint2D);

void SpringJoint2D::Fields(FieldVisitor& f) {
    AnchoredJoint2D::Fields(f);
    f("distance", distance_);
    f("dampingRatio", dampingRatio_);
    f("frequency", frequency_);
}

void SpringJoint2D::SetDistance(float distance) {
    distance_ = distance;
    Rebuild();
}

void SpringJoint2D::SetDampingRatio(float ratio) {
    dampingRatio_ = ratio;
    Rebuild();
}

void SpringJoint2D::SetFrequency(float hertz) {
    frequency_ = hertz;
    Rebuild();
}

b2Joint* SpringJoint2D::Create(b2Body* own, b2Body* other) {
    b2Vec2 ownAnchor, otherAnchor;
    WorldAnchors(ownAnchor, otherAnchor);
    b2DistanceJointDef def;
    def.bodyA = own;
    def.bodyB = other;
    def.localAnchorA = own->GetLocalPoint(ownAnchor);
    def.localAnchorB = other->GetLocalPoint(otherAnchor);
    // Zero or negative distances are raised to the slop, so the joint never gets a zero length.
    def.length = std::max(distance_, b2_linearSlop);
    if (frequency_ > 0) {
        // The limits are opened wide so that only the spring holds the length. Its stiffness is
        // worked out from the bodies' masses at this moment.
        def.minLength = 0;
        def.maxLength = FLT_MAX;
        b2LinearStiffness(def.stiffness, def.damping, frequency_, std::max(0.0f, dampingRatio_), own, other);
    } else {
        def.minLength = def.maxLength = def.length;
    }
    def.collideConnected = enableCollision();
    return physics()->box2d().CreateJoint(&def);
}

}  // namespace engine
