/*
 * Stores only the centre and half-size and derives the corners on demand. The tests and
 * Encapsulate work on corners, and SetMinMax turns corners back into the stored form.
 */
#pragma once
// Axis-aligned box stored as a centre and half-size (extents).
#include "engine/core/vector3.hpp"

namespace engine {

struct Bounds {
    Vector3 center;
    Vector3 extents;

    constexpr Bounds() = default;
    // Takes the full size: 4 on an axis is stored as an extent of 2.
    constexpr Bounds(Vector3 center, Vector3 size) : center(center), extents(size.x / 2, size.y / 2, size.z / 2) {}

    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    void SetMinMax(Vector3 min, Vector3 max) {
        // extents comes first because center is built from it: corners 1 and 5 give extent 2, then
        // centre 3.
        extents = (max - min) * 0.5f;
        center = min + extents;
    }

    // Faces count as inside.
    bool Contains(Vector3 point) const {
        Vector3 lo = min(), hi = max();
        return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y && point.z >= lo.z &&
               point.z <= hi.z;
    }
    // Touching faces count as intersecting.
    bool Intersects(const Bounds& other) const {
        Vector3 lo = min(), hi = max(), otherLo = other.min(), otherHi = other.max();
        return lo.x <= otherHi.x && hi.x >= otherLo.x && lo.y <= otherHi.y && hi.y >= otherLo.y &&
               lo.z <= otherHi.z && hi.z >= otherLo.z;
    }
    // A box from -1 to 1 on an axis, given a point at 3, then runs from -1 to 3, so its centre
    // moves to 1.
    void Encapsulate(Vector3 point) { SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point)); }
    void Encapsulate(const Bounds& other) {
        SetMinMax(Vector3::Min(min(), other.min()), Vector3::Max(max(), other.max()));
    }
    // Grows the size (not the extents) by amount on every axis.
    void Expand(float amount) { extents += Vector3(amount, amount, amount) * 0.5f; }
    // The centre stays put, so each face moves by half the amount; a negative amount shrinks the
    // box.
    void Expand(Vector3 amount) { extents += amount * 0.5f; }

    friend bool operator==(const Bounds&, const Bounds&) = default;
};

}  // namespace engine
