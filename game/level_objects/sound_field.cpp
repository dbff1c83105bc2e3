/*
 * Lets a field visitor read or rewrite a sound as a path string, and touches the clip only when
 * the visitor hands back a different path.
 */
#include "game/level_objects/sound_field.hpp"

#include <string>

#include "engine/audio/wav_file.hpp"
#include "engine/core/component.hpp"
#include "engine/core/debug.hpp"
#include "engine/core/field_visitor.hpp"
#include "engine/scene/data_folder.hpp"

namespace game {

void SoundField(engine::FieldVisitor& f, const engine::Component& owner, const char* name,
                std::shared_ptr<engine::AudioClip>& clip) {
    const std::string before = clip ? clip->path : "";
    std::string path = before;
    f(name, path);
    if (path == before) return;
    // Dropped before the load, so a failed read leaves no sound rather than the previous one.
    clip = nullptr;
    if (path.empty()) return;
    try {
        clip = engine::SharedAudioClip(path);
    } catch (const engine::DataError& e) {
        engine::Debug::LogError(owner.TypeName() + "." + name + ": " + e.what());
    }
}

}  // namespace game
