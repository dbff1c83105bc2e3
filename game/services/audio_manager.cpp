/*
 * Routes sound requests to one music source and two effect pools, each made on first use. The
 * shorter overloads fill in a volume, position or delay and end in one full version for music, for
 * one-shots and for loops. The mute flags outlast the sources: PlayMusic copies the music flag to
 * its source, and the pools read the effects flag at each play. The source and pools are held by
 * references that test false once their object is gone, so they are tested before use.
 */
#include "game/services/audio_manager.hpp"

#include <string>

#include "engine/audio/audio_listener.hpp"
#include "engine/audio/audio_mixer.hpp"
#include "engine/core/debug.hpp"
#include "engine/core/field_visitor.hpp"
#include "engine/core/random.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/notifications_key_provider.hpp"

namespace game {

AMBRIX_COMPONENT(AudioManager);

namespace {

// Null in a scene without a main camera; the pool's Play then returns without a sound.
engine::Transform* MainCameraTransform() {
    engine::Camera* camera = engine::Camera::main();
    return camera ? camera->transform() : nullptr;
}

// A pool on a new object under `parent`.
AudioSourceMulti* MakePool(std::string_view name, engine::Transform* parent) {
    auto* holder = engine::GameObject::Create(std::string(name));
    holder->transform()->SetParent(parent, false);
    return holder->AddComponent<AudioSourceMulti>();
}

}  // namespace

// ---- music ----

void AudioManager::PlayMusic(const Clip& clip) { PlayMusic(clip, musicVolume, 0); }

void AudioManager::PlayMusic(const Clip& clip, float volume) { PlayMusic(clip, volume, 0); }

void AudioManager::PlayMusic(const Clip& clip, float volume, float startTime) {
    if (!clip) return;
    // This test comes before any setting is applied, so a restart ignores the other arguments:
    // asking for the loaded clip at volume 0.8 from second 30 plays it from the beginning at its
    // old volume.
    if (musicSource && musicSource->clip() == clip) {
        musicSource->Stop();
        musicSource->Play();
        return;
    }
    std::string name = std::string(MusicObjectPrefix) + clip->ToString();
    if (!musicSource) {
        auto* holder = engine::GameObject::Create(name);
        holder->transform()->SetParent(transform(), false);
        musicSource = holder->AddComponent<engine::AudioSource>();
    } else {
        // The one source is reused for each later clip, so its object is renamed to match what it
        // now holds.
        musicSource->gameObject()->name = name;
    }
    // The clip goes in first because the start time is a position within it, and Play comes last
    // so that the sound begins with its settings in place.
    musicSource->SetClip(clip);
    musicSource->SetVolume(volume);
    musicSource->loop = true;
    musicSource->outputAudioMixerGroup = musicGroup;
    // MuteMusic may have run before there was a source to mute; the stored flag takes effect here.
    musicSource->mute = musicMuted;
    musicSource->SetTime(startTime);
    musicSource->Play();
}

void AudioManager::PauseMusic() {
    if (musicSource) musicSource->Pause();
}

// Only isPlaying is tested, so stopped music starts again as well as paused music, also through
// ResumeAll after StopAll.
void AudioManager::ResumeMusic() {
    if (!musicSource || musicSource->isPlaying()) return;
    musicSource->Play();
    musicSource->loop = true;
}

void AudioManager::StopMusic() {
    engine::Debug::Log(StopMusicLogMessage);
    if (musicSource) musicSource->Stop();
}

// Changing musicVolume does not reach a source that already exists; this call passes it on.
void AudioManager::ApplyMusicVolume() { SetMusicSourceVolume(musicVolume); }

void AudioManager::SetMusicSourceVolume(float volume) {
    if (musicSource) musicSource->SetVolume(volume);
}

// ---- effects ----

void AudioManager::PlaySound(const Clip& clip) { PlaySound(clip, effectsVolume); }

void AudioManager::PlaySound(const Clip& clip, float volume) { PlaySoundAt(clip, MainCameraTransform(), volume, 0); }

void AudioManager::PlaySoundAt(const Clip& clip, engine::Transform* at) { PlaySoundAt(clip, at, effectsVolume, 0); }

void AudioManager::PlaySoundAt(const Clip& clip, engine::Transform* at, float volume) { PlaySoundAt(clip, at, volume, 0); }

void AudioManager::PlaySoundAt(const Clip& clip, engine::Transform* at, float volume, float delay) {
    if (!clip) return;
    // The pool goes with its scene's camera, so the first sound of the next scene finds the
    // reference empty and makes a new pool under the new camera.
    if (!soundPool) {
        engine::Transform* camera = MainCameraTransform();
        if (!camera) return;
        soundPool = MakePool(SoundPoolObjectName, camera);
    }
    // Set before Play, which copies the pool's loop flag to the source it picks.
    soundPool->SetLoop(false);
    soundPool->Play(clip, at, volume, delay);
}

void AudioManager::PlayRandomSound(const std::vector<Clip>& clips) { PlayRandomSound(clips, effectsVolume); }

void AudioManager::PlayRandomSound(const std::vector<Clip>& clips, float volume) {
    if (clips.empty()) return;
    // Relies on Range leaving out its upper bound: three clips give an index of 0, 1 or 2. An
    // empty list has no valid index, hence the return above.
    PlaySound(clips[size_t(engine::Random::Range(0, int(clips.size())))], volume);
}

void AudioManager::StopSound(const Clip& clip) {
    if (soundPool) soundPool->Stop(clip);
}

void AudioManager::StopAllSounds() {
    if (soundPool) soundPool->StopAll();
}

void AudioManager::PauseSounds(bool paused) {
    if (soundPool) soundPool->SetPaused(paused);
}

// ---- loops ----

void AudioManager::PlayLoop(const Clip& clip, float volume) { PlayLoopAt(clip, MainCameraTransform(), volume); }

// The pool stays with the manager, but the source that plays hangs under `at` and is destroyed
// with that object. A null `at` plays nothing.
void AudioManager::PlayLoopAt(const Clip& clip, engine::Transform* at, float volume) {
    if (!clip) return;
    if (!loopPool) loopPool = MakePool(LoopPoolObjectName, transform());
    loopPool->SetLoop(true);
    loopPool->Play(clip, at, volume, 0);
}

void AudioManager::StopLoop(const Clip& clip) {
    if (loopPool) loopPool->Stop(clip);
}

void AudioManager::StopAllLoops() {
    if (loopPool) loopPool->StopAll();
}

void AudioManager::PauseLoops(bool paused) {
    if (loopPool) loopPool->SetPaused(paused);
}

// ---- whole sound ----

void AudioManager::StopAll() {
    StopMusic();
    StopAllLoops();
    StopAllSounds();
}

void AudioManager::PauseAll() {
    PauseMusic();
    PauseLoops(true);
    PauseSounds(true);
}

void AudioManager::ResumeAll() {
    ResumeMusic();
    PauseLoops(false);
    PauseSounds(false);
}

// The references are cleared here rather than left to the destruction, so the next call makes a
// new pool whenever the old object goes. The old pool's OnDestroy lets a running one-shot finish:
// a 2 second clip at 0.5 seconds, with no delay left, keeps its source for 1.5 seconds more.
// Looping sources get no such time.
void AudioManager::DestroyPools() {
    if (loopPool) Destroy(loopPool->gameObject());
    loopPool = nullptr;
    if (soundPool) Destroy(soundPool->gameObject());
    soundPool = nullptr;
}

// Acts on the listener's global flag and leaves each source's own state alone, unlike PauseAll.
// The broadcast comes before the flag changes, while the mute operations change their state first.
void AudioManager::PauseAudio() {
    Announce(NotificationsKeyProvider::AudioSilenced);
    engine::AudioListener::pause = true;
}

void AudioManager::ResumeAudio() {
    Announce(NotificationsKeyProvider::AudioRestored);
    engine::AudioListener::pause = false;
}

// ---- mute ----

void AudioManager::MuteEffects() {
    // Both steps are needed: the flag covers sounds played later, the call below covers sources
    // that already exist.
    effectsMuted = true;
    SetEffectSourcesMuted(true);
    Announce(NotificationsKeyProvider::AudioSilenced);
}

void AudioManager::UnmuteEffects() {
    effectsMuted = false;
    SetEffectSourcesMuted(false);
    Announce(NotificationsKeyProvider::AudioRestored);
}

void AudioManager::MuteMusic() {
    musicMuted = true;
    if (musicSource) musicSource->mute = true;
    Announce(NotificationsKeyProvider::AudioSilenced);
}

void AudioManager::UnmuteMusic() {
    musicMuted = false;
    if (musicSource) musicSource->mute = false;
    Announce(NotificationsKeyProvider::AudioRestored);
}

// Sources on hidden objects are included: they would sound unmuted once shown again.
void AudioManager::SetEffectSourcesMuted(bool muted) {
    // Walks all objects because pooled sources hang under whatever they were played at, not under
    // their pool. The music source is skipped since it follows musicMuted.
    for (engine::GameObject* go : engine::World::Current().AllObjects())
        for (engine::AudioSource* source : go->GetComponents<engine::AudioSource>())
            if (musicSource.Get() != source) source->mute = muted;
}

// Without a hub the notification is dropped, but the caller's change of state still stands.
void AudioManager::Announce(std::string_view notification) {
    if (NotificationManager* hub = GameManager::GetNotificationManager()) hub->Broadcast(notification, this);
}

// The mute flags and the source and pool references are left out, being state of the running game.
void AudioManager::Fields(engine::FieldVisitor& f) {
    engine::MixerGroupField(f, "musicGroup", musicGroup);
    engine::MixerGroupField(f, "effectsGroup", effectsGroup);
    f("musicVolume", musicVolume);
    f("effectsVolume", effectsVolume);
}

}  // namespace game
