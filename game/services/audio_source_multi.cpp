#include "game/services/audio_source_multi.hpp"

#include <algorithm>
#include <string>

#include "engine/core/field_visitor.hpp"
#include "engine/core/registry.hpp"
#include "engine/render/camera.hpp"
#include "game/core/game_manager.hpp"

namespace game {

AMBRIX_COMPONENT(AudioSourceMulti);

using engine::AudioSource;

namespace {

engine::Transform* MainCameraTransform() {
    engine::Camera* camera = engine::Camera::main();
    return camera ? camera->transform() : nullptr;
}

}  // namespace

void AudioSourceMulti::Play(const std::shared_ptr<engine::AudioClip>& clip, engine::Transform* parent,
                            float soundVolume, float delay) {
    RemoveDestroyed();
    if (!clip || !parent) return;
    AudioSource* source = Choose();
    if (!source) return;

    engine::GameObject* holder = source->gameObject();
    holder->name = std::string(PooledSourcePrefix) + clip->name;
    holder->transform()->SetPosition(parent->position());
    holder->transform()->SetParent(parent, true);
    if (source->clip()) source->Stop();
    source->SetClip(clip);
    source->loop = loop;
    source->SetVolume(soundVolume);
    AudioManager* manager = GameManager::GetAudioManager();
    source->mute = manager && manager->EffectsMuted();
    source->outputAudioMixerGroup = manager ? manager->effectsGroup : nullptr;

    auto at = std::find(sources.begin(), sources.end(), source);
    std::rotate(at, at + 1, sources.end());
    // A negative, NaN or out-of-range delay plays at once rather than after an undefined wait.
    source->Play(engine::DelaySamples(delay));
}

AudioSource* AudioSourceMulti::Choose() {
    if (int(sources.size()) < maxSources) {
        auto* source = engine::GameObject::Create(std::string(PooledSourcePrefix))->AddComponent<AudioSource>();
        // Only the pool plays it: showing a hidden object again must not replay its last sound.
        source->playOnAwake = false;
        sources.emplace_back(source);
        return source;
    }
    for (auto& source : sources)
        if (!source->isPlaying()) return source.Get();
    return sources.empty() ? nullptr : sources.front().Get();
}

void AudioSourceMulti::Play(const std::shared_ptr<engine::AudioClip>& clip, float soundVolume) {
    Play(clip, MainCameraTransform(), soundVolume, 0);
}

void AudioSourceMulti::Play(const std::shared_ptr<engine::AudioClip>& clip) { Play(clip, volume); }

void AudioSourceMulti::SetLoop(bool value) {
    RemoveDestroyed();
    loop = value;
    for (auto& source : sources) source->loop = value;
}

void AudioSourceMulti::SetPaused(bool paused) {
    RemoveDestroyed();
    for (auto& source : sources) {
        if (paused) {
            source->Pause();
        } else if (WasPlaying(*source)) {
            source->loop = loop;
            // Play on a source that is still playing would start it over.
            if (!source->isPlaying()) source->Play();
        }
    }
}

void AudioSourceMulti::StopAll() {
    RemoveDestroyed();
    for (auto& source : sources) source->Stop();
}

void AudioSourceMulti::Stop(const std::shared_ptr<engine::AudioClip>& clip) {
    for (auto& source : sources)
        if (source && source->isPlaying() && source->clip() == clip) source->Stop();
}

bool AudioSourceMulti::WasPlaying(const AudioSource& source) {
    if (source.isPlaying()) return true;
    return source.clip() && source.time() > 0 && source.time() < source.clip()->length();
}

void AudioSourceMulti::RemoveDestroyed() {
    std::erase_if(sources, [](const engine::Ref<AudioSource>& source) { return source == nullptr; });
}

void AudioSourceMulti::SetVolume(float value) {
    for (auto& source : sources)
        if (source) source->SetVolume(value);
}

void AudioSourceMulti::ApplyVolume() { SetVolume(volume); }

void AudioSourceMulti::MuteAll() {
    for (auto& source : sources)
        if (source) source->mute = true;
}

void AudioSourceMulti::UnmuteAll() {
    for (auto& source : sources)
        if (source) source->mute = false;
}

// Sources hang under the objects they played at, not under the pool: without this they would outlive it,
// owned by nobody and never reused. A sound still running, or still waiting out its delay, is let finish first.
void AudioSourceMulti::OnDestroy() {
    for (auto& source : sources) {
        if (!source) continue;
        bool running = source->isPlaying() && !source->loop && source->clip();
        Destroy(source->gameObject(), running ? source->delayLeft() + source->clip()->length() - source->time() : 0.0f);
    }
}

void AudioSourceMulti::Fields(engine::FieldVisitor& f) {
    f("maxSources", maxSources);
    f("volume", volume);
    f("loop", loop);
}

}  // namespace game
