#pragma once
// An authoring aid: while a scene is edited, the sprite's drawing order follows its depth (a smaller z draws
// over a larger one). In play it removes itself when it starts, so the order stays as the scene stored it.
#include <string_view>

#include "engine/core/ref.hpp"
#include "engine/core/script.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace engine {
class FieldVisitor;
}

namespace game {

class AlignSortingOrder : public engine::Script {
public:
    static constexpr std::string_view SortingNoRendererMessage = "AlignSortingOrder needs a SpriteRenderer: ";

    bool alignEveryFrame = true;
    engine::Ref<engine::SpriteRenderer> spriteRenderer;  // own renderer, fetched at start

    void Start() override;
    void Update() override;
    // The order becomes the world z times -1000, truncated toward zero.
    void Align();

    void Fields(engine::FieldVisitor& f);
};

}  // namespace game
