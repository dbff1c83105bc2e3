#pragma once
// A blinking object: endlessly hides and shows its mesh renderer and its colliders, visible for visibleTime,
// hidden for hiddenTime, with a sound at every change. It starts as the scene left it, for visibleTime. Only
// the time it is enabled counts, so a pause holds it as it is.
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/script.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/render/mesh_renderer.hpp"

namespace game {

class ToggleAppear : public engine::Script {
public:
    std::shared_ptr<engine::AudioClip> toggleSound;  // played at every change
    float visibleTime = 3.0f;  // seconds, read at each wait
    float hiddenTime = 2.0f;   // seconds, read at each wait
    engine::Ref<engine::MeshRenderer> meshRenderer;  // its own, taken at start
    std::vector<engine::Ref<engine::Collider2D>> colliders;  // of its object and everything below, taken at start

    void Start() override;
    engine::Coroutine Toggle();

    void Fields(engine::FieldVisitor& f);

private:
    engine::Coroutine WhileEnabled(float seconds);
    void Appear(bool shown);
};

}  // namespace game
