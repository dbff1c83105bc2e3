#pragma once
// Base of the switch senders: a press broadcasts SwitchPressed with the sender itself, and every receiver with
// the same channel id reacts.
#include <memory>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/script.hpp"

namespace engine {
class FieldVisitor;
}

namespace game {

class ButtonMsgSender : public engine::Script {
public:
    // The channel: below 1 the sender is unwired and stays silent.
    int buttonId = 0;

    void Fields(engine::FieldVisitor& f);

protected:
    // Plays the sound and broadcasts the press, or does nothing when unwired.
    void Send(const std::shared_ptr<engine::AudioClip>& sound);
};

}  // namespace game
