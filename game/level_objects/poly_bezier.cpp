/*
 * Checks the stored path once on waking, so a path with mismatched arrays is not kept.
 */
#include "game/level_objects/poly_bezier.hpp"

#include <string>

#include "engine/core/debug.hpp"
#include "engine/core/registry.hpp"

namespace game {

AMBRIX_COMPONENT(PolyBezier);

void PolyBezier::Awake() {
    if (path.IsConsistent()) return;
    engine::Debug::LogError(ToString() + ": path refused, it has " + std::to_string(path.points.size()) +
                            " points but " + std::to_string(path.inHandles.size()) + " in-handles and " +
                            std::to_string(path.outHandles.size()) + " out-handles");
    // Emptied after the log, which still needs the counts. The handles go with the points, leaving
    // no partial path.
    path.Clear();
}

}  // namespace game
