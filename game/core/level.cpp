/*
 * Registers the level record as a component and visits its two fields.
 */
#include "game/core/level.hpp"

#include "engine/core/field_visitor.hpp"
#include "engine/core/registry.hpp"

namespace game {

AMBRIX_COMPONENT(Level);

void Level::Fields(engine::FieldVisitor& f) {
    f("id", id);
    f("unlocked", unlocked);
}

}  // namespace game
