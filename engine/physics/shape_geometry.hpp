#pragma once
// Turns collider data into Box2D shapes without tripping Box2D's asserts: a degenerate shape (scale 0, no
// area, coincident points) is reported as unusable, and the collider simply has no part there.
#include <array>
#include <span>
#include <vector>

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_edge_shape.h>
#include <box2d/b2_polygon_shape.h>

#include "engine/core/vector2.hpp"
#include "engine/physics/affine2.hpp"

namespace engine {

// The convex hull of the points as a polygon; false when it has (almost) no area.
bool MakeConvexPolygon(std::span<const Vector2> points, b2PolygonShape& out);
bool MakeCircle(Vector2 center, float radius, b2CircleShape& out);
// A two-sided segment; false when the ends (almost) coincide.
bool MakeEdge(Vector2 a, Vector2 b, b2EdgeShape& out);

bool IsConvex(std::span<const Vector2> polygon);
// Ear clipping of a simple polygon of either winding; a self-crossing outline gives the ears found so far.
std::vector<std::array<int, 3>> Triangulate(std::span<const Vector2> polygon);

}  // namespace engine
