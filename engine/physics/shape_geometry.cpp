/*
 * Screens raw outlines before Box2D sees them: those that are too small or not finite return false
 * and leave the output shape untouched. Polygons go through a convex hull and an area test,
 * circles and edges through direct checks, while Triangulate cuts an outline into index triples.
 * Counter-clockwise is positive in Cross and SignedArea, and both the hull and the ear test depend
 * on that sign.
 */
#include "engine/physics/shape_geometry.hpp"

#include <algorithm>
#include <cmath>

#include "engine/physics/box2d_bridge.hpp"

namespace engine {
namespace {

// Twice the signed area of triangle o, a, b: positive when b lies left of the line from o to a,
// zero when all three are in line.
float Cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Andrew's monotone chain over points welded at the solver's slop; collinear points are dropped.
std::vector<Vector2> ConvexHull(std::span<const Vector2> points) {
    std::vector<Vector2> welded;
    for (Vector2 p : points) {
        // One NaN or infinite coordinate voids the whole hull; NaN would also leave the sort below
        // without a consistent order.
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return {};
        bool duplicate = std::any_of(welded.begin(), welded.end(), [p](Vector2 q) {
            return (p - q).sqrMagnitude() < b2_linearSlop * b2_linearSlop;
        });
        if (!duplicate) welded.push_back(p);
    }
    if (welded.size() < 3) return {};
    std::sort(welded.begin(), welded.end(), [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::vector<Vector2> hull(2 * welded.size());
    size_t k = 0;
    for (size_t i = 0; i < welded.size(); ++i) {
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], welded[i]) <= 0) --k;
        hull[k++] = welded[i];
    }
    // The upper chain runs back from the second-to-last point, and `lower` stops its pops from
    // eating into the finished lower chain. It ends on the first point again, hence k - 1 below.
    // Points all in line leave just two, which MakeConvexPolygon refuses.
    for (size_t i = welded.size() - 1, lower = k + 1; i > 0; --i) {
        while (k >= lower && Cross(hull[k - 2], hull[k - 1], welded[i - 1]) <= 0) --k;
        hull[k++] = welded[i - 1];
    }
    hull.resize(k - 1);
    return hull;
}

float SignedArea(std::span<const Vector2> polygon) {
    float area = 0;
    for (size_t i = 0, n = polygon.size(); i < n; ++i) {
        Vector2 a = polygon[i], b = polygon[(i + 1) % n];
        area += a.x * b.y - b.x * a.y;
    }
    return area * 0.5f;
}

bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

}  // namespace

bool MakeConvexPolygon(std::span<const Vector2> points, b2PolygonShape& out) {
    std::vector<Vector2> hull = ConvexHull(points);
    // A hull with more corners than Box2D's limit is refused, not simplified; it would overrun
    // `vertices`.
    if (hull.size() < 3 || hull.size() > b2_maxPolygonVertices) return false;
    if (SignedArea(hull) <= b2_linearSlop * b2_linearSlop) return false;
    b2Vec2 vertices[b2_maxPolygonVertices];
    for (size_t i = 0; i < hull.size(); ++i) vertices[i] = ToB2(hull[i]);
    out.Set(vertices, int32(hull.size()));
    return true;
}

bool MakeCircle(Vector2 center, float radius, b2CircleShape& out) {
    // The negated comparison makes a NaN radius fail too.
    if (!std::isfinite(center.x) || !std::isfinite(center.y) || !(radius > b2_linearSlop) || !std::isfinite(radius))
        return false;
    out.m_p = ToB2(center);
    out.m_radius = radius;
    return true;
}

bool MakeEdge(Vector2 a, Vector2 b, b2EdgeShape& out) {
    if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y)) return false;
    if ((a - b).sqrMagnitude() <= b2_linearSlop * b2_linearSlop) return false;
    out.SetTwoSided(ToB2(a), ToB2(b));
    return true;
}

bool IsConvex(std::span<const Vector2> polygon) {
    size_t n = polygon.size();
    if (n < 3) return false;
    int sign = 0;
    for (size_t i = 0; i < n; ++i) {
        float turn = Cross(polygon[i], polygon[(i + 1) % n], polygon[(i + 2) % n]);
        int s = turn > 0 ? 1 : turn < 0 ? -1 : 0;
        // Straight corners have no say; if all are straight, sign stays 0 and the answer is false.
        if (s == 0) continue;
        if (sign != 0 && s != sign) return false;
        sign = s;
    }
    return sign != 0;
}

std::vector<std::array<int, 3>> Triangulate(std::span<const Vector2> polygon) {
    std::vector<std::array<int, 3>> triangles;
    if (polygon.size() < 3) return triangles;
    std::vector<int> ring(polygon.size());
    for (size_t i = 0; i < ring.size(); ++i) ring[i] = int(i);
    // Reversing the indices, not the points, makes the ring counter-clockwise while the triples
    // still refer to the caller's order.
    if (SignedArea(polygon) < 0) std::reverse(ring.begin(), ring.end());
    while (ring.size() > 3) {
        bool clipped = false;
        for (size_t i = 0, n = ring.size(); i < n && !clipped; ++i) {
            int a = ring[(i + n - 1) % n], b = ring[i], c = ring[(i + 1) % n];
            float turn = Cross(polygon[a], polygon[b], polygon[c]);
            if (std::fabs(turn) <= 1e-9f) {  // a vertex on a straight stretch adds no area: drop it
                ring.erase(ring.begin() + long(i));
                clipped = true;
                continue;
            }
            if (turn < 0) continue;
            bool empty = std::none_of(ring.begin(), ring.end(), [&](int p) {
                return p != a && p != b && p != c && InTriangle(polygon[p], polygon[a], polygon[b], polygon[c]);
            });
            if (!empty) continue;
            // For a counter-clockwise square 0, 1, 2, 3 the first ear is {3, 0, 1}, and the
            // remaining ring gives {1, 2, 3}.
            triangles.push_back({a, b, c});
            ring.erase(ring.begin() + long(i));
            clipped = true;
        }
        // No corner could be removed, so another pass would find the same and never end.
        if (!clipped) return triangles;
    }
    triangles.push_back({ring[0], ring[1], ring[2]});
    return triangles;
}

}  // namespace engine

