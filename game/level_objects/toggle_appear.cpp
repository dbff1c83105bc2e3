/*
 * Drives the blinking with one endless coroutine that alternates changes of look with timed waits,
 * acting on the renderer and colliders that Start gathers. The gathering has to come before the
 * coroutine starts, and colliders added later are not switched.
 */
#include "game/level_objects/toggle_appear.hpp"

#include "engine/core/field_visitor.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/time.hpp"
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
    // Waits before the loop because the object begins visible. With 3 s visible and 2 s hidden it
    // hides at about 3 s, shows at 5 s and hides again at 8 s.
    co_await WhileEnabled(visibleTime);
    for (;;) {
        Appear(false);
        co_await WhileEnabled(hiddenTime);
        Appear(true);
        co_await WhileEnabled(visibleTime);
    }
}

// A coroutine runs on while its component is disabled; the pause disables it, so only enabled frames count
// and the object keeps its look through a pause.
engine::Coroutine ToggleAppear::WhileEnabled(float seconds) {
    // Ends on a whole frame: at 0.4 s a frame, a wait of 3 s takes eight frames, 3.2 s, and the
    // excess is not carried over. Zero seconds returns without waiting a frame.
    for (float waited = 0; waited < seconds;) {
        co_await engine::NextFrame{};
        if (enabled()) waited += engine::Time::deltaTime;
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
