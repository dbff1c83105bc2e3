#include "game/level_objects/toggle_appear.hpp"

#include "engine/core/field_visitor.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/registry.hpp"
#include "game/core/game_manager.hpp"

namespace game {

AMBRIX_COMPONENT(ToggleAppear);

void ToggleAppear::Start() {
    meshRenderer = GetComponent<engine::MeshRenderer>();
    auto found = gameObject()->GetComponentsInChildren<engine::Collider2D>();
    colliders.assign(found.begin(), found.end());
    StartCoroutine(Toggle());
}

engine::Coroutine ToggleAppear::Toggle() {
    co_await engine::WaitForSeconds{visibleTime};
    for (;;) {
        Appear(false);
        co_await engine::WaitForSeconds{hiddenTime};
        Appear(true);
        co_await engine::WaitForSeconds{visibleTime};
    }
}

void ToggleAppear::Appear(bool shown) {
    if (AudioManager* audio = GameManager::GetAudioManager()) audio->PlaySound(toggleSound);
    if (meshRenderer) meshRenderer->SetEnabled(shown);
    for (auto& collider : colliders)
        if (collider) collider->SetEnabled(shown);
}

void ToggleAppear::Fields(engine::FieldVisitor& f) {
    f("toggleSound", toggleSound);
    f("visibleTime", visibleTime);
    f("hiddenTime", hiddenTime);
    f("meshRenderer", meshRenderer);
    f("colliders", colliders);
}

}  // namespace game
