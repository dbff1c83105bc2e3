#pragma once
#include <vector>

#include "engine/core/vector2.hpp"
#include "engine/ui/pointer_event_data.hpp"

namespace engine {

// Every graphic under the screen point that takes hits, topmost first: screen-space canvases over world-space
// ones, then higher sorting order first, then within a canvas the later-drawn graphic first, and between
// world-space canvases the nearer one. A graphic takes hits when it is enabled on an active object of an
// enabled canvas, has raycastTarget set, contains the point, and no raycast filter on it or above it refuses.
std::vector<RaycastResult> RaycastGraphics(Vector2 screenPoint);

}  // namespace engine
