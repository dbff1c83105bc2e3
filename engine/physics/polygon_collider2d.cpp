/*
 * Turns an outline into Box2D polygons, as one piece if it is convex and small enough, otherwise
 * as triangles.
 */
#include "engine/physics/polygon_collider2d.hpp"

#include "engine/core/registry.hpp"
#include "engine/physics/shape_geometry.hpp"

namespace engine {

AMBRIX_COMPONENT(PolygonCollider2D);

void PolygonCollider2D::Fields(FieldVisitor& f) {
    Collider2D::Fields(f);
    f("points", points_);
}

void PolygonCollider2D::SetPoints(std::vector<Vector2> points) {
    points_ = std::move(points);
    Refit();
}

void PolygonCollider2D::BuildShapes(const Affine2& toBody, const ShapeSink& add) const {
    std::vector<Vector2> outline;
    for (Vector2 p : points_) outline.push_back(toBody.Apply(p + offset()));
    b2PolygonShape shape;
    // Box2D limits the corners of one polygon, so a convex outline above that limit is cut up too.
    if (outline.size() <= b2_maxPolygonVertices && IsConvex(outline)) {
        if (MakeConvexPolygon(outline, shape)) add(shape);
        return;
    }
    for (const auto& triangle : Triangulate(outline)) {
        // Triangulate returns indices into outline, not points.
        Vector2 corners[] = {outline[triangle[0]], outline[triangle[1]], outline[triangle[2]]};
        if (MakeConvexPolygon(corners, shape)) add(shape);
    }
}

}  // namespace engine
