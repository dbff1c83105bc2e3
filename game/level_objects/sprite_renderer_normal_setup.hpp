#pragma once
// Hands a normal map to the sprite renderer of its object through the renderer's property block, when it wakes
// and so before the sprite is first drawn. Without a normal map the block is cleared altogether.
#include <memory>
#include <string_view>

#include "engine/core/game_object.hpp"
#include "engine/core/script.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/texture.hpp"
#include "game/level_objects/deformable_sprite.hpp"

namespace engine {
class FieldVisitor;
}

namespace game {

class SpriteRendererNormalSetup : public engine::Script {
public:
    using RequiredComponents = engine::Requires<engine::SpriteRenderer>;

    static constexpr std::string_view NormalSetupNoRendererMessage = "SpriteRendererNormalSetup needs a SpriteRenderer: ";
    static constexpr std::string_view NormalMapProperty = DeformableSprite::NormalMapProperty;

    std::shared_ptr<engine::Texture> normalMap;  // may be empty

    void Awake() override { ApplyNormalMap(); }
    void ApplyNormalMap();

    void Fields(engine::FieldVisitor& f);
};

}  // namespace game
