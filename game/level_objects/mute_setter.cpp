/*
 * Applies the mute, play-on-awake and loop settings to a sound source while it is switched off.
 * Start does this and schedules EnableSource by name, which switches the source on again.
 */
#include "game/level_objects/mute_setter.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/core/debug.hpp"
#include "engine/core/field_visitor.hpp"
#include "engine/core/registry.hpp"
#include "game/core/game_manager.hpp"

namespace game {

AMBRIX_COMPONENT(MuteSetter);

void MuteSetter::Start() {
    audioSource = GetComponent<engine::AudioSource>();
    AudioManager* audio = GameManager::GetAudioManager();
    // Both are checked before the source is touched, so a failed start never leaves it switched
    // off.
    if (!audioSource || !audio) {
        engine::Debug::LogError(std::string(audioSource ? "No audio manager" : "No AudioSource") +
                                " to take the mute setting: " + ToString());
        return;
    }
    audioSource->SetEnabled(false);
    audioSource->mute = isEffect ? audio->EffectsMuted() : audio->MusicMuted();
    audioSource->playOnAwake = playOnAwake;
    audioSource->loop = loop;
    Invoke("EnableSource", 0.01f);
}

void MuteSetter::EnableSource() {
    // The source is tested again because the call comes later than Start.
    if (audioSource) audioSource->SetEnabled(true);
}

void MuteSetter::Fields(engine::FieldVisitor& f) {
    f("isEffect", isEffect);
    f("playOnAwake", playOnAwake);
    f("loop", loop);
    f("audioSource", audioSource);
}

// The name must match the string Start passes to Invoke.
void MuteSetter::Methods(engine::MethodTable<MuteSetter>& m) { m("EnableSource", &MuteSetter::EnableSource); }

}  // namespace game
