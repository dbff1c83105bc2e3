/*
 * Measures and compares affine maps, with a tolerance that grows with the values compared.
 */
#include "engine/physics/affine2.hpp"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Near 0 the tolerance is about 0.00001, near 1000 about 0.02. NaN equals nothing.
bool Near(float a, float b) { return std::fabs(a - b) <= 1e-5f * (1.0f + std::fabs(a) + std::fabs(b)); }

bool Near(Vector2 a, Vector2 b) { return Near(a.x, b.x) && Near(a.y, b.y); }

}  // namespace

float Affine2::MaxScale() const { return std::max(ex.magnitude(), ey.magnitude()); }

bool Affine2::NearlyEquals(const Affine2& other) const {
    return Near(ex, other.ex) && Near(ey, other.ey) && Near(origin, other.origin);
}

}  // namespace engine
