/*
 * Keeps a playback state, a separate paused flag and a fractional position in clip frames, and
 * turns them into sound when the mixer asks. Play and UnPause enlist the source with the mixer,
 * whose passes then call Render or Skip. Both spend the delay first and then move the position at
 * the same rate. A change of clip, disabling and destruction go through Stop, which clears state,
 * delay and position together.
 */
#include "engine/audio/audio_source.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_mixer.hpp"
#include "engine/audio/gain.hpp"
#include "engine/core/debug.hpp"
#include "engine/core/mathf.hpp"
#include "engine/core/registry.hpp"

namespace engine {

AMBRIX_COMPONENT(AudioSource);

std::uint64_t DelaySamples(float seconds) {
    double samples = double(seconds) * AudioMixer::kRate;
    // The range is checked before the cast because converting a double that does not fit the
    // integer type is undefined; 0.5 s gives 22050.
    if (!(samples > 0) || samples >= 0x1p64) return 0;  // NaN, negative, or beyond a 64-bit count
    return std::uint64_t(samples);
}

AudioSource::AudioSource() : mixer_(AudioMixer::Current()) { mixer_.Add(this); }

AudioSource::~AudioSource() { mixer_.Remove(this); }

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    // Fields hands back the clip it read, so without this test visiting an unchanged source would
    // stop it.
    if (clip == clip_) return;
    Stop();
    clip_ = std::move(clip);
}

float AudioSource::time() const { return clip_ ? float(position_ / clip_->frequency()) : 0.0f; }

void AudioSource::SetTime(float seconds) {
    if (!clip_ || !(seconds > 0)) {
        position_ = 0;
        return;
    }
    // A clip of 100 frames caps the position at 99, so Render has a frame to read; the max gives 0
    // for an empty clip.
    position_ = std::min(double(seconds) * clip_->frequency(), double(std::max(0L, clip_->samples() - 1)));
}

void AudioSource::Play(std::uint64_t delay) {
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("Can not play a disabled audio source: " + ToString());
        return;
    }
    if (!clip_) return;
    // A source still waiting is not rewound; it only takes the new delay.
    if (!paused_ && state_ == State::Playing) position_ = 0;
    paused_ = false;
    delay_ = delay;
    state_ = delay > 0 ? State::Waiting : State::Playing;
    mixer_.MayPlay(this);
}

void AudioSource::Pause() {
    if (state_ != State::Stopped) paused_ = true;
}

void AudioSource::UnPause() {
    paused_ = false;
    // A mixer pass during the pause drops the source from its list, so it has to be entered again.
    if (isPlaying()) mixer_.MayPlay(this);
}

void AudioSource::Stop() {
    state_ = State::Stopped;
    paused_ = false;
    delay_ = 0;
    position_ = 0;
}

float AudioSource::delayLeft() const {
    return state_ == State::Waiting ? float(double(delay_) / AudioMixer::kRate) : 0.0f;
}

void AudioSource::SetVolume(float volume) { SetGain(volume_, volume, ToString()); }

void AudioSource::OnEnable() {
    if (playOnAwake && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
    Stop();
    // The destructor removes it once more, which then finds nothing to erase.
    mixer_.Remove(this);
}

void AudioSource::Fields(FieldVisitor& f) {
    f("volume", volume_);
    f("loop", loop);
    f("mute", mute);
    f("playOnAwake", playOnAwake);
    MixerGroupField(f, "outputAudioMixerGroup", outputAudioMixerGroup);
    std::shared_ptr<AudioClip> clip = clip_;
    f("clip", clip);
    SetClip(std::move(clip));
}

long AudioSource::WaitOut(long frames) {
    if (state_ != State::Waiting) return 0;
    // With a delay of 1000 and passes of 735 frames, the first takes 735 and the second 265,
    // leaving 470 frames of that pass to play.
    std::uint64_t wait = std::min<std::uint64_t>(delay_, std::uint64_t(frames));
    delay_ -= wait;
    if (delay_ == 0) state_ = State::Playing;
    return long(wait);
}

void AudioSource::Skip(long frames) {
    long playing = frames - WaitOut(frames);
    if (state_ != State::Playing) return;
    const long length = clip_ ? clip_->samples() : 0;
    if (length == 0) {
        Stop();
        return;
    }
    // A clip at 22050 Hz moves half a clip frame per output frame, so 735 frames advance it by
    // 367.5.
    position_ += double(clip_->frequency()) / AudioMixer::kRate * double(playing);
    if (position_ < double(length)) return;
    if (loop)
        position_ = std::fmod(position_, double(length));
    else
        Stop();
}

void AudioSource::Render(float* out, long frames) {
    // Starting at the frames waited out lets the sound begin partway through the buffer, on the
    // exact frame.
    long i = WaitOut(frames);
    if (state_ != State::Playing) return;
    const long length = clip_ ? clip_->samples() : 0;
    if (length == 0) {
        Stop();
        return;
    }
    const int channels = clip_->channels();
    const float* data = clip_->data().data();
    const double step = double(clip_->frequency()) / AudioMixer::kRate;
    float gain = mute ? 0.0f : Mathf::Clamp01(volume_);
    if (outputAudioMixerGroup) gain *= Mathf::Clamp01(outputAudioMixerGroup->volume());

    for (; i < frames; ++i) {
        // Linear interpolation between the frame at the position and the next (the first again when looping).
        long at = long(position_);
        long next = at + 1 < length ? at + 1 : (loop ? 0 : at);
        // At position 2.25 t is 0.25, so neighbours of 0.4 and 0.8 give 0.5.
        float t = float(position_ - double(at));
        const float* a = data + at * channels;
        const float* b = data + next * channels;
        float left = a[0] + (b[0] - a[0]) * t;
        float right = channels == 2 ? a[1] + (b[1] - a[1]) * t : left;
        out[2 * i] += left * gain;
        out[2 * i + 1] += right * gain;

        position_ += step;
        if (position_ >= double(length)) {
            if (!loop) {
                Stop();
                return;
            }
            // The remainder keeps the fraction, so 10.5 in a clip of 10 frames goes on at 0.5, and
            // it also copes with a step longer than the clip.
            position_ = std::fmod(position_, double(length));
        }
    }
}

}  // namespace engine
