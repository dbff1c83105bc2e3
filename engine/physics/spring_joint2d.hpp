#pragma once
// Keeps the two anchors about `distance` apart, as a spring of the given frequency; frequency 0 is a rigid rod.
#include "engine/physics/anchored_joint2d.hpp"

namespace engine {

class SpringJoint2D : public AnchoredJoint2D {
public:
    float distance() const { return distance_; }  // m
    void SetDistance(float distance);
    float dampingRatio() const { return dampingRatio_; }  // 0 none, 1 critical
    void SetDampingRatio(float ratio);
    float frequency() const { return frequency_; }  // Hz
    void SetFrequency(float hertz);

    void Fields(FieldVisitor& f);

protected:
    b2Joint* Create(b2Body* own, b2Body* other) override;

private:
    float distance_ = 1.0f;
    float dampingRatio_ = 0.0f;
    float frequency_ = 10.0f;
};

}  // namespace engine
