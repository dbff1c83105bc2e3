#pragma once
// A switch the hero flies through: the hero's entry presses it once and switches its object off for the rest
// of the scene, wired or not.
#include <memory>
#include <string_view>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/ref.hpp"
#include "game/level_objects/button_msg_sender.hpp"

namespace game {

class FlyThroughButton : public ButtonMsgSender {
public:
    static constexpr std::string_view MissingColliderText = "Fly-through button without a collider: ";

    std::shared_ptr<engine::AudioClip> passSound;
    // Its own collider, taken at start; only reported when missing.
    engine::Ref<engine::Collider2D> triggerCollider;

    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void SendButtonMessage();

    void Fields(engine::FieldVisitor& f);
};

}  // namespace game
