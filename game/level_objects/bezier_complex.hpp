#pragma once
// A piecewise cubic Bezier path: points with absolute in- and out-handles, evaluated by one parameter t
// from 0 (first point) to 1 (last point) spread evenly over the segments. Segment i runs from points[i] to
// points[i + 1] with control points outHandles[i] and inHandles[i + 1].
#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/field_visitor.hpp"
#include "engine/core/vector3.hpp"

namespace game {

struct BezierComplex {
    std::vector<engine::Vector3> points;
    std::vector<engine::Vector3> inHandles;
    std::vector<engine::Vector3> outHandles;

    // Parts of the bad-index errors: message, highest valid index, infix, the index given.
    static constexpr std::string_view InsertPointRangeMessage = "InsertPoint: the index must be from 0 to ";
    static constexpr std::string_view RemovePointRangeMessage = "RemovePoint: the index must be from 0 to ";
    static constexpr std::string_view MovePointRangeMessage = "MovePoint: the index must be from 0 to ";
    static constexpr std::string_view SetHandleRangeMessage = "SetHandle: the index must be from 0 to ";
    static constexpr std::string_view IndexRangeInfix = ", but it is ";

    void Fields(engine::FieldVisitor& f) {
        f("points", points);
        f("inHandles", inHandles);
        f("outHandles", outHandles);
    }

    // Outside [0, 1] (NaN included) or with fewer than two points: the zero vector.
    engine::Vector3 GetPoint(float t) const;
    engine::Vector3 GetTangent(float t) const;
    // The segment holding t; t becomes the fraction within it (the last point is the end of the last
    // segment). Throws std::out_of_range when t is outside [0, 1] or the path has no segment.
    int GetSegment(float& t) const;

    static engine::Vector3 CubicPoint(float u, engine::Vector3 p0, engine::Vector3 c0, engine::Vector3 c1,
                                      engine::Vector3 p1);
    static engine::Vector3 CubicDerivative(float u, engine::Vector3 p0, engine::Vector3 c0, engine::Vector3 c1,
                                           engine::Vector3 p1);

    // One row per segment: its two ends, then its two control points. Nothing with fewer than two points.
    std::optional<std::vector<std::array<engine::Vector3, 4>>> GetControlPoints() const;
    int SegmentCount() const;
    // Unequal arrays cannot be evaluated or edited safely; such a path counts as empty.
    bool IsConsistent() const;

    void Clear();
    // A bad index logs its error and throws std::out_of_range, leaving the path as it was.
    void InsertPoint(int index, engine::Vector3 point, engine::Vector3 inHandle, engine::Vector3 outHandle);
    void RemovePoint(int index);
    // The point's two handles move with it and keep their offsets.
    void MovePoint(int index, engine::Vector3 position);
    void SetHandle(int index, bool isIn, engine::Vector3 value);

private:
    int PointCount() const;
};

}  // namespace game
