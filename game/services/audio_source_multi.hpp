#pragma once
// A bounded pool of sound sources, so many short clips can sound at once without a new source for each.
// Every pooled source sits on an object of its own that hangs under the transform it was last played at,
// so the sound follows that object and dies with it.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/script.hpp"

namespace engine {
class FieldVisitor;
class Transform;
}  // namespace engine

namespace game {

class AudioSourceMulti : public engine::Script {
public:
    static constexpr std::string_view PooledSourcePrefix = "Pooled sound ";

    // Least recently started first. May hold destroyed entries until the next clean-up.
    std::vector<engine::Ref<engine::AudioSource>> sources;
    int maxSources = 10;  // the most sources the pool makes
    float volume = 1.0f;  // of Play without a volume, and of ApplyVolume
    bool loop = false;    // given to every source

    int MaxSources() const { return maxSources; }
    void MaxSources(int value) { maxSources = value; }
    float Volume() const { return volume; }
    void Volume(float value) { volume = value; }
    bool Loop() const { return loop; }

    // Plays the clip on a pooled source under `parent`, after `delay` seconds: a new source while the pool
    // is below its limit, else the first idle one (a paused one counts as idle), else the least recently
    // started one, cut off. Nothing for a null clip or parent, or a limit of 0.
    void Play(const std::shared_ptr<engine::AudioClip>& clip, engine::Transform* parent, float soundVolume, float delay);
    // At the main camera, at once.
    void Play(const std::shared_ptr<engine::AudioClip>& clip, float soundVolume);
    void Play(const std::shared_ptr<engine::AudioClip>& clip);

    void SetLoop(bool value);
    // Pauses every source, or resumes those paused midway; a sound that had ended stays silent.
    void SetPaused(bool paused);
    void StopAll();
    // Stops the live sources playing that clip.
    void Stop(const std::shared_ptr<engine::AudioClip>& clip);
    // Playing, or holding a clip with its position inside it (paused midway).
    static bool WasPlaying(const engine::AudioSource& source);
    // Drops the destroyed entries.
    void RemoveDestroyed();
    // Every live source's volume; `volume` stays.
    void SetVolume(float value);
    void ApplyVolume();
    void MuteAll();
    void UnmuteAll();

    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f);

private:
    engine::AudioSource* Choose();
};

}  // namespace game
