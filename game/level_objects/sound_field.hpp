#pragma once
// A component's sound field, serialised as the data path of its WAV file ("" for none).
#include <memory>

#include "engine/audio/audio_clip.hpp"

namespace engine {
class Component;
class FieldVisitor;
}  // namespace engine

namespace game {

// The file is read when the path changes; one that cannot be read is logged with the owner and the field,
// and leaves no sound.
void SoundField(engine::FieldVisitor& f, const engine::Component& owner, const char* name,
                std::shared_ptr<engine::AudioClip>& clip);

}  // namespace game
