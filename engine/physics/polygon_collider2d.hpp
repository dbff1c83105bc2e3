#pragma once
#include <vector>

#include "engine/physics/collider2d.hpp"

namespace engine {

// A filled outline (a simple polygon, convex or not), in the object's local space, shifted by the offset.
// Concave outlines are cut into triangles.
class PolygonCollider2D : public Collider2D {
public:
    const std::vector<Vector2>& points() const { return points_; }
    void SetPoints(std::vector<Vector2> points);

    void Fields(FieldVisitor& f);

protected:
    void BuildShapes(const Affine2& toBody, const ShapeSink& add) const override;

private:
    std::vector<Vector2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

}  // namespace engine
