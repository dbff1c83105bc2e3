#pragma once
// The software mixer of a world. Once a frame (the Render phase of the player loop, after every script has run) it
// advances each playing source by the frame's real time and mixes them into float stereo at 44100 Hz, which it
// queues for the output. Sources therefore move in step with the loop's clock, and a test that steps fixed
// deltas hears and sees the same samples every run. Time scale does not slow sound; AudioListener::pause stops it.
//
// All mixing happens on the main thread. A sound device's thread only takes finished sound from the queue
// (Mix), under a lock held for one copy, so the game never waits on the device.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/audio_mixer_group.hpp"
#include "engine/audio/audio_output.hpp"
#include "engine/core/field_visitor.hpp"
#include "engine/core/world.hpp"

namespace engine {

class AudioSource;

class AudioMixer : public WorldSubsystem {
public:
    static constexpr int kRate = 44100;  // output sample frames per second
    static constexpr int kChannels = 2;
    // Sound nobody takes is dropped, oldest first, beyond this many frames.
    static constexpr long kQueueFrames = kRate / 2;
    // During a long frame the device plays silence for want of sound; as much of the frame's sound is late
    // and is skipped, oldest first, so the queue goes back to its depth before the frame. The last frame at
    // 20 per second of it is always kept, so a steady slow frame rate loses nothing.
    static constexpr long kFrameAllowance = kRate / 20;

    explicit AudioMixer(World& world);
    ~AudioMixer() override;
    // The current world's mixer.
    static AudioMixer& Current() { return World::Current().Subsystem<AudioMixer>(); }

    // Sources join when made and leave when they die.
    void Add(AudioSource* source);
    void Remove(AudioSource* source);
    // A source that may have begun to play (Play, UnPause) joins the frame's walk.
    void MayPlay(AudioSource* source);

    // Mixes the next `seconds` of sound (the world calls it each frame with the frame's real time) and hands
    // it to the output. The frame count follows the total time mixed, so rounding never gains or loses a
    // sample over many frames.
    void Advance(double seconds);

    // Any thread: moves up to `frames` queued stereo frames (left, right interleaved) into `out`, fills the
    // rest with silence (counted as the device waiting for sound), and returns how many were queued.
    long Mix(float* out, long frames);
    long queuedFrames() const;

    // The group of that name, made with volume 1 on first use.
    std::shared_ptr<AudioMixerGroup> Group(const std::string& name);

    // Null restores the default, a NullAudioOutput.
    void SetOutput(std::shared_ptr<AudioOutput> output);

private:
    void Queue(const float* sound, long frames);

    World& world_;
    int system_ = 0;
    // The sources an Advance walks: every one that plays, perhaps with some that stopped since (the next Advance
    // drops those), in the order the sources were made, which is the order their sound is summed in.
    std::vector<AudioSource*> playing_;
    long nextOrder_ = 0;
    double clock_ = 0;        // seconds mixed, as the loop counted them
    std::int64_t mixed_ = 0;  // frames mixed
    std::vector<float> scratch_;
    std::map<std::string, std::shared_ptr<AudioMixerGroup>, std::less<>> groups_;

    mutable std::mutex queueLock_;
    std::vector<float> queue_;  // ring of kQueueFrames stereo frames
    long head_ = 0;             // first queued frame
    long queued_ = 0;
    long padded_ = 0;           // frames of silence the device played since the last frame was queued
    // Last, so it goes first: a device output stops its thread before the queue it pulls from is gone.
    std::shared_ptr<AudioOutput> output_;
};

// A component's mixer-group field, serialised as the group's name ("" for none) and resolved through the
// current world's mixer.
void MixerGroupField(FieldVisitor& f, const char* name, std::shared_ptr<AudioMixerGroup>& group);

}  // namespace engine
