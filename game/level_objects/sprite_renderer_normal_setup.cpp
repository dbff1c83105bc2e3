/*
 * Passes the normal map on by reading the renderer's property block, changing the copy and setting
 * it back; a missing renderer is logged and nothing is set.
 */
#include "game/level_objects/sprite_renderer_normal_setup.hpp"

#include "engine/core/debug.hpp"
#include "engine/core/field_visitor.hpp"
#include "engine/core/registry.hpp"

namespace game {

AMBRIX_COMPONENT(SpriteRendererNormalSetup);

void SpriteRendererNormalSetup::ApplyNormalMap() {
    auto* renderer = GetComponent<engine::SpriteRenderer>();
    if (!renderer) {
        engine::Debug::LogError(std::string(NormalSetupNoRendererMessage) + ToString());
        return;
    }
    engine::MaterialPropertyBlock block;
    // Starts from what the renderer already holds, so the texture joins its other properties.
    renderer->GetPropertyBlock(block);
    if (normalMap)
        block.SetTexture(std::string(NormalMapProperty), normalMap);
    else
        block.Clear();
    renderer->SetPropertyBlock(block);
}

void SpriteRendererNormalSetup::Fields(engine::FieldVisitor& f) { f("normalMap", normalMap); }

}  // namespace game
