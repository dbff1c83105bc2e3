#pragma once
// Screen points against interface rectangles. The camera is the one that shows a world-space canvas; null
// stands for a screen-space canvas, whose units are screen pixels seen straight along z.
#include <optional>

#include "engine/core/vector2.hpp"
#include "engine/core/vector3.hpp"
#include "engine/render/ray.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

class Camera;

struct RectTransformUtility {
    // Where the ray meets the rectangle's plane: the world point, its distance along the ray and the point in
    // the rectangle's local space. Nothing when the ray runs along the plane, the rectangle has no area, or the
    // plane lies behind the ray's origin (unless `bothWays`).
    struct PlaneHit {
        Vector3 world;
        float distance;
        Vector2 local;
    };
    static std::optional<PlaneHit> IntersectRectPlane(const RectTransform& rect, const Ray& ray, bool bothWays);

    static Ray ScreenPointToRay(const Camera* camera, Vector2 screenPoint);
    static std::optional<Vector2> ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                                     const Camera* camera);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint, const Camera* camera);
};

}  // namespace engine
