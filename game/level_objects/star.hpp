#pragma once
// A star of the level: the hero takes it once, by entering it or by being inside it when it becomes active.
// It then disappears, announces StarCollected and plays its sound.
#include <memory>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/script.hpp"
#include "engine/physics/circle_collider2d.hpp"

namespace engine {
class FieldVisitor;
}

namespace game {

class Star : public engine::Script {
public:
    using RequiredComponents = engine::Requires<engine::CircleCollider2D>;  // a trigger

    std::shared_ptr<engine::AudioClip> sound;  // played on collection
    // Several colliders of the hero, or its staying inside, touch the star more than once before it is gone.
    bool collected = false;

    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerStay2D(engine::Collider2D& other) override;

    void Fields(engine::FieldVisitor& f);

private:
    void Collect(engine::Collider2D& other);
};

}  // namespace game
