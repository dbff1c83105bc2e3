#pragma once
// A marker that follows the aim point while the hero is touched, showing whether the point is blocked. Hidden
// from its start; it shows between HeroTouched and HeroReleased, which nothing in the game announces today.
#include <memory>

#include "engine/core/ref.hpp"
#include "engine/core/script.hpp"
#include "engine/physics/layer_mask.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace engine {
class FieldVisitor;
}

namespace game {

class TouchPointer : public engine::Script {
public:
    std::shared_ptr<engine::Sprite> freeSprite;
    std::shared_ptr<engine::Sprite> blockedSprite;  // over a collider of pointMask
    bool visible = false;
    engine::Ref<engine::SpriteRenderer> spriteRenderer;  // its own, taken at start
    engine::LayerMask pointMask;                         // the input manager's obstacle mask, taken at start

    void Start() override;
    void Update() override;
    void Show(engine::Component* sender);
    void Hide(engine::Component* sender);

    void Fields(engine::FieldVisitor& f);
};

}  // namespace game
