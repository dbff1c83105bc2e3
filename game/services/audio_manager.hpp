#pragma once
// The game's one sound service, on the persistent hub object: a looping music source and two pools of effect
// sources, the one-shot pool (under the scene's main camera, gone with the scene) and the loop pool (under the
// manager's object, like the music source, so both survive scene loads). It keeps the music and effects mute
// flags for the run (every launch starts with both on) and announces silencing and restoring.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_mixer_group.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/script.hpp"
#include "game/services/audio_source_multi.hpp"

namespace engine {
class FieldVisitor;
class Transform;
}  // namespace engine

namespace game {

class AudioManager : public engine::Script {
public:
    using Clip = std::shared_ptr<engine::AudioClip>;

    static constexpr std::string_view MusicObjectPrefix = "Music ";
    static constexpr std::string_view StopMusicLogMessage = "Music stopped";
    static constexpr std::string_view SoundPoolObjectName = "Sound pool";
    static constexpr std::string_view LoopPoolObjectName = "Loop pool";

    std::shared_ptr<engine::AudioMixerGroup> musicGroup;
    std::shared_ptr<engine::AudioMixerGroup> effectsGroup;  // of every pooled effect source
    float musicVolume = 0.5f;    // of PlayMusic without a volume
    float effectsVolume = 0.5f;  // of the effect operations without a volume
    engine::Ref<engine::AudioSource> musicSource;  // made by the first PlayMusic
    engine::Ref<AudioSourceMulti> soundPool;       // made by the first sound of a scene
    engine::Ref<AudioSourceMulti> loopPool;        // made by the first loop
    bool musicMuted = false;
    bool effectsMuted = false;

    // Setting a flag here stores it only; the mute operations also act on the sources.
    bool MusicMuted() const { return musicMuted; }
    void MusicMuted(bool value) { musicMuted = value; }
    bool EffectsMuted() const { return effectsMuted; }
    void EffectsMuted(bool value) { effectsMuted = value; }

    // Music. The clip already loaded starts over, keeping its volume; another one plays looping from
    // `startTime` seconds.
    void PlayMusic(const Clip& clip);
    void PlayMusic(const Clip& clip, float volume);
    void PlayMusic(const Clip& clip, float volume, float startTime);
    void PauseMusic();
    // Plays the music source again, looping, unless it is playing.
    void ResumeMusic();
    void StopMusic();
    void ApplyMusicVolume();
    // The music source's volume only; musicVolume stays.
    void SetMusicSourceVolume(float volume);

    // One-shot effects, on the pool under the main camera (nothing in a scene without one).
    void PlaySound(const Clip& clip);
    void PlaySound(const Clip& clip, float volume);
    void PlaySoundAt(const Clip& clip, engine::Transform* transform);
    void PlaySoundAt(const Clip& clip, engine::Transform* transform, float volume);
    void PlaySoundAt(const Clip& clip, engine::Transform* transform, float volume, float delay);
    // A clip chosen at random; nothing for an empty list.
    void PlayRandomSound(const std::vector<Clip>& clips);
    void PlayRandomSound(const std::vector<Clip>& clips, float volume);
    void StopSound(const Clip& clip);
    void StopAllSounds();
    void PauseSounds(bool paused);

    // Looping effects, on the pool under the manager.
    void PlayLoop(const Clip& clip, float volume);
    void PlayLoopAt(const Clip& clip, engine::Transform* transform, float volume);
    void StopLoop(const Clip& clip);
    void StopAllLoops();
    void PauseLoops(bool paused);

    void StopAll();
    void PauseAll();
    void ResumeAll();
    // Destroys both pools (before a level reloads); the next sound or loop makes a fresh one.
    void DestroyPools();
    // The engine's whole output, with AudioSilenced / AudioRestored.
    void PauseAudio();
    void ResumeAudio();

    // Every effect source of the loaded scenes, on hidden objects too, and never the music source.
    void MuteEffects();
    void UnmuteEffects();
    void MuteMusic();
    void UnmuteMusic();

    void Fields(engine::FieldVisitor& f);

private:
    void SetEffectSourcesMuted(bool muted);
    void Announce(std::string_view notification);
};

}  // namespace game
