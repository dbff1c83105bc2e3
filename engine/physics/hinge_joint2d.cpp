/*
 * Builds a Box2D revolute joint from motor and limit settings kept in degrees. The setters store a
 * value and call Rebuild, which drops the live joint so that a sync makes a new one through
 * Create.
 */
#include "engine/physics/hinge_joint2d.hpp"

#include <algorithm>

#include <box2d/b2_body.h>
#include <box2d/b2_revolute_joint.h>
#include <box2d/b2_world.h>

#include "engine/core/registry.hpp"
#include "engine/physics/physics2d.hpp"

namespace engine {

AMBRIX_COMPONENT(HingeJoint2D);

void HingeJoint2D::Fields(FieldVisitor& f) {
    AnchoredJoint2D::Fields(f);
    f("useMotor", useMotor_);
    f("motor", motor_);
    f("useLimits", useLimits_);
    f("limits", limits_);
}

void HingeJoint2D::SetUseMotor(bool use) {
    useMotor_ = use;
    Rebuild();
}

void HingeJoint2D::SetMotor(JointMotor2D motor) {
    motor_ = motor;
    Rebuild();
}

void HingeJoint2D::SetUseLimits(bool use) {
    useLimits_ = use;
    Rebuild();
}

void HingeJoint2D::SetLimits(JointAngleLimits2D limits) {
    limits_ = limits;
    Rebuild();
}

float HingeJoint2D::jointAngle() const {
    // The cast holds because Create makes nothing but revolute joints.
    return joint() ? static_cast<b2RevoluteJoint*>(joint())->GetJointAngle() * Mathf::Rad2Deg : 0.0f;
}

float HingeJoint2D::jointSpeed() const {
    return joint() ? static_cast<b2RevoluteJoint*>(joint())->GetJointSpeed() * Mathf::Rad2Deg : 0.0f;
}

b2Joint* HingeJoint2D::Create(b2Body* own, b2Body* other) {
    b2Vec2 ownAnchor, otherAnchor;
    WorldAnchors(ownAnchor, otherAnchor);
    // Own body first: the joint angle and the motor then turn it clockwise for positive values.
    b2RevoluteJointDef def;
    def.bodyA = own;
    def.bodyB = other;
    def.localAnchorA = own->GetLocalPoint(ownAnchor);
    def.localAnchorB = other->GetLocalPoint(otherAnchor);
    // The relative angle at creation becomes joint angle 0, from which the limits count. With own
    // at 10 degrees and other at 30, the reference is 20 degrees.
    def.referenceAngle = other->GetAngle() - own->GetAngle();
    def.enableMotor = useMotor_;
    def.motorSpeed = motor_.motorSpeed * Mathf::Deg2Rad;
    // A negative torque becomes 0, so the motor has no strength.
    def.maxMotorTorque = std::max(0.0f, motor_.maxMotorTorque);
    def.enableLimit = useLimits_;
    // Limits given in reverse are sorted: min 90 and max -30 give -30 to 90.
    def.lowerAngle = std::min(limits_.min, limits_.max) * Mathf::Deg2Rad;
    def.upperAngle = std::max(limits_.min, limits_.max) * Mathf::Deg2Rad;
    def.collideConnected = enableCollision();
    return physics()->box2d().CreateJoint(&def);
}

}  // namespace engine
