#pragma once
// The music of a scene: one of its themes, at random, when a new scene starts; the music goes on instead when
// the same level was loaded again (after a death). It pauses and resumes the music with the game, and in the
// menu also when the menu unpauses it.
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/script.hpp"

namespace engine {
class FieldVisitor;
}

namespace game {

class PlayMusicTheme : public engine::Script {
public:
    static constexpr float ThemeVolume = 0.2f;  // a theme starts at this volume

    std::vector<std::shared_ptr<engine::AudioClip>> themes;
    bool playOnStart = true;

    void Start() override;
    // From the beginning of the clip; nothing but a logged warning without themes.
    void PlayRandomTheme();
    void ResumeTheme(engine::Component* sender);
    void PauseTheme(engine::Component* sender);

    void Fields(engine::FieldVisitor& f);
};

}  // namespace game
