#pragma once
// A sound player on an object. It plays its clip through the mixer, optionally routed to a mixer group.
//
// Playing, pausing and stopping:
// - Play: a paused source resumes where it was; a stopped one starts at time(); a playing one starts over.
//   Play(delay) first waits `delay` samples counted at 44100 per second, and counts as playing meanwhile.
// - Pause holds the position (isPlaying false); UnPause goes on. Stop ends playback and puts time back to 0.
// - A clip that is not looping stops by itself at its end (isPlaying false, time 0); a looping one wraps.
// - A muted source is silent but its time goes on.
// - Disabling the component (or deactivating its object) stops it; enabling it with playOnAwake plays it.
//   A disabled source cannot be played. It dies with its object.
#include <cstdint>
#include <memory>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_mixer_group.hpp"
#include "engine/core/component.hpp"
#include "engine/core/field_visitor.hpp"

namespace engine {

class AudioMixer;

// A delay in seconds as the sample count Play(delay) takes; 0 (no delay) for a delay that is not a positive
// number or that no 64-bit count can hold.
std::uint64_t DelaySamples(float seconds);

class AudioSource : public Behaviour {
public:
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;   // plays when the component is enabled
    std::shared_ptr<AudioMixerGroup> outputAudioMixerGroup;  // null: straight to the listener

    AudioSource();
    ~AudioSource() override;

    float volume() const { return volume_; }  // linear gain, 0..1
    // A volume that is not a finite number is refused (see gain.hpp).
    void SetVolume(float volume);

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // Giving the source another clip stops it.
    void SetClip(std::shared_ptr<AudioClip> clip);

    // Playing, or waiting out the delay of a Play(delay); false while paused.
    bool isPlaying() const { return !paused_ && state_ != State::Stopped; }
    // Playback position in seconds of the clip.
    float time() const;
    // Moves the playback position, kept within the clip (0 without a clip).
    void SetTime(float seconds);
    // Seconds still to wait before a Play(delay) starts the clip; 0 once it plays.
    float delayLeft() const;

    void Play(std::uint64_t delay = 0);
    void PlayDelayed(float seconds) { Play(DelaySamples(seconds)); }
    void Pause();
    void UnPause();
    void Stop();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // The group is its name.
    void Fields(FieldVisitor& f);

private:
    friend class AudioMixer;
    // Adds the next `frames` stereo frames of this source into `out` and advances it.
    void Render(float* out, long frames);
    // Advances it by `frames` as Render would, for an output that hears nothing.
    void Skip(long frames);
    // Takes up to `frames` from the delay of a Play(delay) and returns how many it took; playing starts once
    // the delay is over.
    long WaitOut(long frames);

    enum class State { Stopped, Waiting, Playing };

    AudioMixer& mixer_;  // the world's, which outlives every component
    long order_ = 0;     // made as the mixer's order_-th source
    float volume_ = 1;
    std::shared_ptr<AudioClip> clip_;
    State state_ = State::Stopped;
    bool paused_ = false;
    std::uint64_t delay_ = 0;  // output samples still to wait while Waiting
    double position_ = 0;      // sample frames into the clip
};

}  // namespace engine
