/*
 * Registers the bone and lists its children as a field and its clearing step as a method under a
 * name.
 */
#include "game/level_objects/sprite_bone.hpp"

#include "engine/core/field_visitor.hpp"
#include "engine/core/registry.hpp"

namespace game {

AMBRIX_COMPONENT(SpriteBone);

void SpriteBone::Fields(engine::FieldVisitor& f) { f("children", children); }

void SpriteBone::Methods(engine::MethodTable<SpriteBone>& m) { m("CreateChildList", &SpriteBone::CreateChildList); }

}  // namespace game
