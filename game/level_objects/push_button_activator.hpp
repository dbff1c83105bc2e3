#pragma once
// The trigger of a push button: every entry of an object tagged ButtonPressTag is a press, with its sound.
// There is no lock-out time, and the hero's own tag does not press it.
#include <memory>
#include <string_view>

#include "engine/audio/audio_clip.hpp"
#include "game/level_objects/button_msg_sender.hpp"

namespace game {

class PushButtonActivator : public ButtonMsgSender {
public:
    static constexpr std::string_view ButtonPressTag = "ButtonPresser";

    std::shared_ptr<engine::AudioClip> pressSound;

    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void SendButtonMessage();

    void Fields(engine::FieldVisitor& f);
};

}  // namespace game
