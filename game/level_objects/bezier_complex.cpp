/*
 * Evaluates and edits a path of cubic Bezier segments held in three parallel lists: points,
 * incoming handles and outgoing handles. Queries map a path-wide t in [0, 1] to a segment and a
 * fraction through Locate, then apply the cubic formulas. Edits check the index first and change
 * the lists together, so their lengths stay equal.
 */
#include "game/level_objects/bezier_complex.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/debug.hpp"

namespace game {

using engine::Vector3;

namespace {

struct Location {
    int index;     // the point at or before t
    float within;  // fraction of the way to the next point
};

// Where t falls on a path of n >= 2 points; nothing outside [0, 1], NaN included.
std::optional<Location> Locate(float t, int n) {
    if (!(t >= 0.0f && t <= 1.0f)) return std::nullopt;
    float x = static_cast<float>(n - 1) * t;
    int i = static_cast<int>(x);
    // At t = 1 the last point is returned with fraction 0, so callers do not read a point past the
    // end. With 4 points, t = 0.5 gives x = 1.5: index 1, fraction 0.5.
    if (i >= n - 1) return Location{n - 1, 0.0f};
    return Location{i, x - static_cast<float>(i)};
}

void CheckIndex(int index, int highest, std::string_view message) {
    if (index >= 0 && index <= highest) return;
    std::string text = std::string(message) + std::to_string(highest) + std::string(BezierComplex::IndexRangeInfix) +
                       std::to_string(index);
    engine::Debug::LogError(text);
    throw std::out_of_range(text);
}

}  // namespace

bool BezierComplex::IsConsistent() const {
    return inHandles.size() == points.size() && outHandles.size() == points.size();
}

// Lists of unequal length count as an empty path, which keeps the queries from indexing a shorter
// handle list.
int BezierComplex::PointCount() const { return IsConsistent() ? static_cast<int>(points.size()) : 0; }

int BezierComplex::SegmentCount() const { return std::max(PointCount() - 1, 0); }

Vector3 BezierComplex::CubicPoint(float u, Vector3 p0, Vector3 c0, Vector3 c1, Vector3 p1) {
    float v = 1.0f - u;
    return p0 * (v * v * v) + c0 * (3.0f * v * v * u) + c1 * (3.0f * v * u * u) + p1 * (u * u * u);
}

Vector3 BezierComplex::CubicDerivative(float u, Vector3 p0, Vector3 c0, Vector3 c1, Vector3 p1) {
    float v = 1.0f - u;
    return (c0 - p0) * (3.0f * v * v) + (c1 - c0) * (6.0f * v * u) + (p1 - c1) * (3.0f * u * u);
}

Vector3 BezierComplex::GetPoint(float t) const {
    int n = PointCount();
    if (n < 2) return Vector3::zero;
    auto at = Locate(t, n);
    if (!at) return Vector3::zero;
    int i = at->index;
    if (at->within == 0.0f) return points[i];
    return CubicPoint(at->within, points[i], outHandles[i], inHandles[i + 1], points[i + 1]);
}

Vector3 BezierComplex::GetTangent(float t) const {
    int n = PointCount();
    if (n < 2) return Vector3::zero;
    auto at = Locate(t, n);
    if (!at) return Vector3::zero;
    int i = at->index;
    // On a point the handle offset itself is returned: the direction of CubicDerivative at that
    // end, at a third of its length.
    if (at->within == 0.0f) return i == n - 1 ? points[i] - inHandles[i] : outHandles[i] - points[i];
    return CubicDerivative(at->within, points[i], outHandles[i], inHandles[i + 1], points[i + 1]);
}

int BezierComplex::GetSegment(float& t) const {
    int n = PointCount();
    auto at = n >= 2 ? Locate(t, n) : std::nullopt;
    if (!at) throw std::out_of_range("GetSegment: no segment at t = " + std::to_string(t));
    // The last point begins no segment, so t = 1 becomes the end of segment n - 2. Otherwise t is
    // rewritten as the fraction within the returned segment.
    if (at->index == n - 1) {
        t = 1.0f;
        return n - 2;
    }
    t = at->within;
    return at->index;
}

std::optional<std::vector<std::array<Vector3, 4>>> BezierComplex::GetControlPoints() const {
    int segments = SegmentCount();
    if (segments == 0) return std::nullopt;
    std::vector<std::array<Vector3, 4>> rows(segments);
    // Each row holds both end points first, then the two handles, unlike the argument order of
    // CubicPoint.
    for (int i = 0; i < segments; ++i)
        rows[i] = {points[i], points[i + 1], outHandles[i], inHandles[i + 1]};
    return rows;
}

void BezierComplex::Clear() {
    points.clear();
    inHandles.clear();
    outHandles.clear();
}

void BezierComplex::InsertPoint(int index, Vector3 point, Vector3 inHandle, Vector3 outHandle) {
    // An index equal to the point count is allowed and appends.
    CheckIndex(index, PointCount(), InsertPointRangeMessage);
    points.insert(points.begin() + index, point);
    inHandles.insert(inHandles.begin() + index, inHandle);
    outHandles.insert(outHandles.begin() + index, outHandle);
}

void BezierComplex::RemovePoint(int index) {
    CheckIndex(index, PointCount() - 1, RemovePointRangeMessage);
    points.erase(points.begin() + index);
    inHandles.erase(inHandles.begin() + index);
    outHandles.erase(outHandles.begin() + index);
}

void BezierComplex::MovePoint(int index, Vector3 position) {
    CheckIndex(index, PointCount() - 1, MovePointRangeMessage);
    // Handles are stored as positions, so they shift by the same delta to keep the curve's shape
    // at the point; it must be taken before the point is overwritten.
    Vector3 delta = position - points[index];
    inHandles[index] += delta;
    outHandles[index] += delta;
    points[index] = position;
}

void BezierComplex::SetHandle(int index, bool isIn, Vector3 value) {
    CheckIndex(index, PointCount() - 1, SetHandleRangeMessage);
    (isIn ? inHandles : outHandles)[index] = value;
}

}  // namespace game
