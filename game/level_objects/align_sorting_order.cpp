/*
 * Derives a sprite's drawing order from its object's z while editing: Start fetches the renderer,
 * and Update realigns it while alignEveryFrame is set.
 */
#include "game/level_objects/align_sorting_order.hpp"

#include "engine/core/application.hpp"
#include "engine/core/debug.hpp"
#include "engine/core/field_visitor.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/transform.hpp"

namespace game {

AMBRIX_COMPONENT(AlignSortingOrder);

void AlignSortingOrder::Start() {
    if (engine::Application::isEditor && !engine::Application::isPlaying) {
        spriteRenderer = GetComponent<engine::SpriteRenderer>();
        if (spriteRenderer) return;
        engine::Debug::LogError(std::string(SortingNoRendererMessage) + ToString());
    }
    // Reached in play, and in the editor without a renderer. It stays last, as the component is
    // gone afterwards.
    engine::Object::DestroyImmediate(this);
}

void AlignSortingOrder::Update() {
    if (alignEveryFrame) Align();
}

void AlignSortingOrder::Align() {
    // A z of 0.5 gives -500.
    if (spriteRenderer) spriteRenderer->sortingOrder = int(transform()->position().z * -1000.0f);
}

void AlignSortingOrder::Fields(engine::FieldVisitor& f) {
    f("alignEveryFrame", alignEveryFrame);
    f("spriteRenderer", spriteRenderer);
}

}  // namespace game
