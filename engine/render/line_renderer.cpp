/*
 * Stores the points and look of a line and hands the points out in world space for drawing.
 * SetVertexCount has to make room before SetPosition can fill a point in.
 */
#include "engine/render/line_renderer.hpp"

#include <algorithm>

#include "engine/core/debug.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/transform.hpp"

namespace engine {

AMBRIX_COMPONENT(LineRenderer);

// A negative count empties the line; points below the new count keep their positions.
void LineRenderer::SetVertexCount(int count) { positions_.resize(size_t(std::max(0, count))); }

void LineRenderer::SetPosition(int index, Vector3 position) {
    if (index < 0 || index >= positionCount()) {
        Debug::LogError("LineRenderer.SetPosition index " + std::to_string(index) + " is outside its " +
                        std::to_string(positionCount()) + " points: " + ToString());
        return;
    }
    positions_[size_t(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    // Unlike SetPosition, an index outside the points is answered with zero and not logged.
    return index >= 0 && index < positionCount() ? positions_[size_t(index)] : Vector3::zero;
}

std::vector<Vector3> LineRenderer::WorldPositions() const {
    if (useWorldSpace) return positions_;
    std::vector<Vector3> world;
    world.reserve(positions_.size());
    // Uses the transform as it is now, so the result goes stale once the object moves.
    for (Vector3 p : positions_) world.push_back(transform()->TransformPoint(p));
    return world;
}

void LineRenderer::Fields(FieldVisitor& f) {
    Renderer::Fields(f);
    f("positions", positions_);
    f("useWorldSpace", useWorldSpace);
    f("startWidth", startWidth);
    f("endWidth", endWidth);
    f("startColor", startColor);
    f("endColor", endColor);
}

}  // namespace engine
