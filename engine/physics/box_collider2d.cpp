/*
 * Fits a rectangle to its body: the corners around the offset are mapped into the body's frame one
 * by one and handed on as a single convex polygon.
 */
#include "engine/physics/box_collider2d.hpp"

#include "engine/core/registry.hpp"
#include "engine/physics/shape_geometry.hpp"

namespace engine {

AMBRIX_COMPONENT(BoxCollider2D);

void BoxCollider2D::Fields(FieldVisitor& f) {
    Collider2D::Fields(f);
    f("size", size_);
}

void BoxCollider2D::SetSize(Vector2 size) {
    size_ = size;
    Refit();
}

void BoxCollider2D::BuildShapes(const Affine2& toBody, const ShapeSink& add) const {
    Vector2 half = size_ * 0.5f;
    Vector2 c = offset();
    // Size (2, 1) and offset (1, 0) give local corners from (0, -0.5) to (2, 0.5).
    Vector2 corners[] = {toBody.Apply(c + Vector2(-half.x, -half.y)), toBody.Apply(c + Vector2(half.x, -half.y)),
                         toBody.Apply(c + Vector2(half.x, half.y)), toBody.Apply(c + Vector2(-half.x, half.y))};
    b2PolygonShape shape;
    if (MakeConvexPolygon(corners, shape)) add(shape);
}

}  // namespace engine
