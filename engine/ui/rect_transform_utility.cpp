/*
 * Converts screen points into points on interface rectangles. ScreenPointToRay makes the ray,
 * IntersectRectPlane meets it with the plane through the rectangle's world corners, and the two
 * remaining methods chain these steps to give a local point or a yes or no. An empty optional
 * means there was no usable hit, which the containment test reports as false.
 */
#include "engine/ui/rect_transform_utility.hpp"

#include <cmath>

#include "engine/render/camera.hpp"

namespace engine {

std::optional<RectTransformUtility::PlaneHit> RectTransformUtility::IntersectRectPlane(const RectTransform& rect,
                                                                                       const Ray& ray, bool bothWays) {
    // Worked on the world corners, so a rectangle flattened by a zero scale still answers.
    auto corners = rect.GetWorldCorners();
    Vector3 alongX = corners[3] - corners[0];
    Vector3 alongY = corners[1] - corners[0];
    Vector3 normal = Vector3::Cross(alongX, alongY);
    float facing = Vector3::Dot(ray.direction, normal);
    // The normal is not unit length, so this is near zero both for a ray along the plane and for a
    // rectangle without area. It also guards the division below, where the normal's length cancels
    // out.
    if (std::fabs(facing) < 1e-12f) return std::nullopt;
    float distance = Vector3::Dot(corners[0] - ray.origin, normal) / facing;
    if (distance < 0 && !bothWays) return std::nullopt;
    Vector3 world = ray.GetPoint(distance);
    // The hit as a mix of the two edges (they need not be square to each other under a skewing parent).
    Vector3 offset = world - corners[0];
    float xx = Vector3::Dot(alongX, alongX), xy = Vector3::Dot(alongX, alongY), yy = Vector3::Dot(alongY, alongY);
    float ox = Vector3::Dot(offset, alongX), oy = Vector3::Dot(offset, alongY);
    float det = xx * yy - xy * xy;
    if (std::fabs(det) < 1e-12f) return std::nullopt;
    // Solves offset = u * alongX + v * alongY. With edges (4,0,0) and (1,2,0) and offset
    // (2.5,1,0), det is 64 and u is (10 * 5 - 4.5 * 4) / 64 = 0.5. Neither share is clamped, so a
    // point outside the rectangle gives values outside 0 to 1.
    float u = (ox * yy - oy * xy) / det;
    float v = (oy * xx - ox * xy) / det;
    Rect r = rect.rect();
    return PlaneHit{world, distance, Vector2(r.xMin() + u * r.width, r.yMin() + v * r.height)};
}

Ray RectTransformUtility::ScreenPointToRay(const Camera* camera, Vector2 screenPoint) {
    if (camera) return camera->ScreenPointToRay(Vector3(screenPoint.x, screenPoint.y, 0));
    return Ray(Vector3(screenPoint.x, screenPoint.y, 0), Vector3::forward);
}

std::optional<Vector2> RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                                                Vector2 screenPoint,
                                                                                const Camera* camera) {
    // Without a camera the ray starts at z 0, so a rectangle with a negative z lies behind it and
    // must still count.
    auto hit = IntersectRectPlane(rect, ScreenPointToRay(camera, screenPoint), camera == nullptr);
    if (!hit) return std::nullopt;
    return hit->local;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                                        const Camera* camera) {
    auto local = ScreenPointToLocalPointInRectangle(rect, screenPoint, camera);
    return local && rect.rect().Contains(*local);
}

}  // namespace engine
