#pragma once
// Lets the body turn about the anchor only. A positive motor speed turns the body clockwise relative to what
// it hangs on; the joint angle grows the same way.
#include "engine/physics/anchored_joint2d.hpp"

namespace engine {

struct JointMotor2D {
    float motorSpeed = 0;           // degrees/s
    float maxMotorTorque = 10000;   // N·m

    void Fields(FieldVisitor& f) { f("motorSpeed", motorSpeed); f("maxMotorTorque", maxMotorTorque); }
};

struct JointAngleLimits2D {
    float min = 0;    // degrees of joint angle
    float max = 359;

    void Fields(FieldVisitor& f) { f("min", min); f("max", max); }
};

class HingeJoint2D : public AnchoredJoint2D {
public:
    bool useMotor() const { return useMotor_; }
    void SetUseMotor(bool use);
    JointMotor2D motor() const { return motor_; }
    void SetMotor(JointMotor2D motor);
    bool useLimits() const { return useLimits_; }
    void SetUseLimits(bool use);
    JointAngleLimits2D limits() const { return limits_; }
    void SetLimits(JointAngleLimits2D limits);

    // Degrees and degrees/s; 0 while the joint is not built.
    float jointAngle() const;
    float jointSpeed() const;

    void Fields(FieldVisitor& f);

protected:
    b2Joint* Create(b2Body* own, b2Body* other) override;

private:
    bool useMotor_ = false;
    JointMotor2D motor_;
    bool useLimits_ = false;
    JointAngleLimits2D limits_;
};

}  // namespace engine
