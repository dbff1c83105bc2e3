#pragma once
#include "engine/physics/collider2d.hpp"

namespace engine {

// A circle about the offset; its radius scales with the larger of the object's x and y scales.
class CircleCollider2D : public Collider2D {
public:
    float radius() const { return radius_; }  // m before scaling
    void SetRadius(float radius);

    void Fields(FieldVisitor& f);

protected:
    void BuildShapes(const Affine2& toBody, const ShapeSink& add) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
