/*
 * Turns a polyline into Box2D edges by joining neighbouring points after shifting them by the
 * offset and mapping them to body space.
 */
#include "engine/physics/edge_collider2d.hpp"

#include "engine/core/registry.hpp"
#include "engine/physics/shape_geometry.hpp"

namespace engine {

AMBRIX_COMPONENT(EdgeCollider2D);

void EdgeCollider2D::Fields(FieldVisitor& f) {
    Collider2D::Fields(f);
    f("points", points_);
}

void EdgeCollider2D::SetPoints(std::vector<Vector2> points) {
    points_ = std::move(points);
    Refit();
}

void EdgeCollider2D::BuildShapes(const Affine2& toBody, const ShapeSink& add) const {
    b2EdgeShape shape;
    // Starting at 1 makes an empty or one-point list add nothing.
    for (size_t i = 1; i < points_.size(); ++i)
        if (MakeEdge(toBody.Apply(points_[i - 1] + offset()), toBody.Apply(points_[i] + offset()), shape)) add(shape);
}

}  // namespace engine
