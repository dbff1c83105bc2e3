/*
 * Turns frame time into a count of output frames, lets the playing sources add themselves into a
 * scratch buffer, and passes the result through a ring to whoever calls Mix. The ring, its indices
 * and the padding count are shared between threads and are touched under queueLock_; the source
 * list and the clock are not locked. When the output is not listening, the sources only move their
 * positions and the ring is left alone.
 */
#include "engine/audio/audio_mixer.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_listener.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/null_audio_output.hpp"
#include "engine/core/mathf.hpp"

namespace engine {

AudioMixer::AudioMixer(World& world)
    : world_(world), queue_(size_t(kQueueFrames) * kChannels), output_(std::make_shared<NullAudioOutput>()) {
    system_ = world_.AddSystem(Phase::Render, [this] { Advance(Time::unscaledDeltaTime); });
}

// The registered system captures this, so it must go before the mixer does.
AudioMixer::~AudioMixer() { world_.RemoveSystem(system_); }

void AudioMixer::Add(AudioSource* source) { source->order_ = nextOrder_++; }

void AudioMixer::Remove(AudioSource* source) { std::erase(playing_, source); }

void AudioMixer::MayPlay(AudioSource* source) {
    // Searching by order_ keeps the list sorted and stops a source that is already listed from
    // being added, and so mixed, twice.
    auto at = std::ranges::lower_bound(playing_, source->order_, {}, [](const AudioSource* s) { return s->order_; });
    if (at == playing_.end() || *at != source) playing_.insert(at, source);
}

void AudioMixer::Advance(double seconds) {
    clock_ += std::max(0.0, seconds);
    // Rounds the running total, not each step: steps of 1/16 s add 2756.25 each and give 2756,
    // 2757, 2756, 2756 frames.
    std::int64_t due = std::llround(clock_ * kRate);
    long frames = long(due - mixed_);
    mixed_ = due;
    if (frames <= 0) return;
    // Stop and Pause leave the entry in place, so a source that ends during the walks below does
    // not shift the vector under the loop.
    std::erase_if(playing_, [](const AudioSource* source) { return !source->isPlaying(); });
    if (!output_->Listening()) {
        if (!AudioListener::pause)
            for (AudioSource* source : playing_)
                if (!source->IsDestroyed()) source->Skip(frames);
        return;
    }

    scratch_.assign(size_t(frames) * kChannels, 0.0f);
    if (!AudioListener::pause) {
        for (AudioSource* source : playing_)
            if (!source->IsDestroyed()) source->Render(scratch_.data(), frames);
        float master = Mathf::Clamp01(AudioListener::volume());
        for (float& s : scratch_) s = std::clamp(s * master, -1.0f, 1.0f);
    }
    Queue(scratch_.data(), frames);
    output_->Mixed(*this);
}

void AudioMixer::Queue(const float* sound, long frames) {
    std::lock_guard lock(queueLock_);
    if (frames > kQueueFrames) {
        sound += (frames - kQueueFrames) * kChannels;
        frames = kQueueFrames;
    }
    // With 22000 frames queued and 735 arriving, the 685 oldest make room in the ring of 22050.
    long dropped = std::max(0L, queued_ + frames - kQueueFrames);
    head_ = (head_ + dropped) % kQueueFrames;
    queued_ -= dropped;
    for (long i = 0; i < frames; ++i) {
        long at = (head_ + queued_ + i) % kQueueFrames;
        queue_[size_t(at) * kChannels] = sound[i * kChannels];
        queue_[size_t(at) * kChannels + 1] = sound[i * kChannels + 1];
    }
    queued_ += frames;
    // A frame of 4410 after 3000 padded skips min(3000, 4410 - 2205) = 2205. The result stays
    // below the frames just queued, so queued_ cannot go negative.
    long late = std::min(padded_, frames - kFrameAllowance);
    if (late > 0) {
        head_ = (head_ + late) % kQueueFrames;
        queued_ -= late;
    }
    padded_ = 0;
}

long AudioMixer::Mix(float* out, long frames) {
    std::lock_guard lock(queueLock_);
    long taken = std::clamp(queued_, 0L, std::max(0L, frames));
    for (long i = 0; i < taken; ++i) {
        long at = (head_ + i) % kQueueFrames;
        out[i * kChannels] = queue_[size_t(at) * kChannels];
        out[i * kChannels + 1] = queue_[size_t(at) * kChannels + 1];
    }
    // The max keeps the end of the fill from falling before its start when frames is negative.
    std::fill(out + taken * kChannels, out + std::max(taken, frames) * kChannels, 0.0f);
    padded_ += std::max(0L, frames - taken);
    head_ = (head_ + taken) % kQueueFrames;
    queued_ -= taken;
    return taken;
}

long AudioMixer::queuedFrames() const {
    std::lock_guard lock(queueLock_);
    return queued_;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::Group(const std::string& name) {
    auto& group = groups_[name];
    if (!group) {
        group = std::make_shared<AudioMixerGroup>();
        group->name = name;
    }
    return group;
}

void AudioMixer::SetOutput(std::shared_ptr<AudioOutput> output) {
    output_ = output ? std::move(output) : std::make_shared<NullAudioOutput>();
}

void MixerGroupField(FieldVisitor& f, const char* name, std::shared_ptr<AudioMixerGroup>& group) {
    // The visitor may replace the name, so a change is found by comparison; an unchanged name
    // keeps the pointer without a lookup.
    std::string before = group ? group->name : "";
    std::string groupName = before;
    f(name, groupName);
    if (groupName != before) group = groupName.empty() ? nullptr : AudioMixer::Current().Group(groupName);
}

}  // namespace engine
