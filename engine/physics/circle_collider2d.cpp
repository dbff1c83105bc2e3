/*
 * Fits a circle to its body: the offset is mapped as a point, while the radius is only multiplied,
 * so an uneven scale still gives a circle.
 */
#include "engine/physics/circle_collider2d.hpp"

#include "engine/core/registry.hpp"
#include "engine/physics/shape_geometry.hpp"

namespace engine {

AMBRIX_COMPONENT(CircleCollider2D);

void CircleCollider2D::Fields(FieldVisitor& f) {
    Collider2D::Fields(f);
    f("radius", radius_);
}

void CircleCollider2D::SetRadius(float radius) {
    radius_ = radius;
    Refit();
}

void CircleCollider2D::BuildShapes(const Affine2& toBody, const ShapeSink& add) const {
    b2CircleShape shape;
    // Radius 0.5 under a MaxScale of 3 gives 1.5.
    if (MakeCircle(toBody.Apply(offset()), radius_ * toBody.MaxScale(), shape)) add(shape);
}

}  // namespace engine
