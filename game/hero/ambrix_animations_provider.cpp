/*
 * Holds only the component's registration; its two empty methods are in the header.
 */
#include "game/hero/ambrix_animations_provider.hpp"

#include "engine/core/registry.hpp"

namespace game {

AMBRIX_COMPONENT(AmbrixAnimationsProvider);

}  // namespace game
