/*
 * Plays clips with known samples through a stepped world and checks the mixed frames by number.
 * Tests of level and timing read what the fixture's null output kept, two floats to a frame. The
 * tests of the queue and of latency set a HeldOutput before their first step, so the sound stays
 * in the mixer until Mix is called by the test itself, by a thread or by the PacedDevice. Constant
 * clips show level and length, ramp clips show which sample a frame came from.
 */
#include <atomic>
#include <cmath>
#include <functional>
#include <string>
#include <thread>

#include "tests/engine/audio/audio_fixture.hpp"

using namespace engine;
using engine_test::AudioTest;
using engine_test::ConstantClip;
using engine_test::kFrame;
using engine_test::kFrameSamples;
using engine_test::RampClip;

namespace {

// An output whose sound stays queued until the test takes it, as a device thread would.
class HeldOutput : public AudioOutput {
public:
    // Doing nothing here leaves the new frames in the mixer's queue, so Mix calls made by the test
    // are the sole takers.
    void Mixed(AudioMixer&) override {}
};

// A sound device that takes chunks of 1024 frames at its own pace, as the game's frames come in between.
class PacedDevice {
public:
    // About 23 ms at 44100 Hz, longer than a game frame of 1/60 s (735 frames), so the device
    // takes nothing during some game frames.
    static constexpr long kChunk = 1024;

    // Plays on until the device's clock has reached `seconds`.
    void PlayUntil(double seconds) {
        std::vector<float> chunk(2 * kChunk);
        // Whole chunks are taken, so the device may run ahead by less than one chunk. With frames
        // of 1/60 s it takes a chunk at 735, 1470 and 2205 frames, then none at 2940, because 3072
        // are already played.
        while (double(heard.size() / 2) < seconds * AudioMixer::kRate) {
            // The count Mix returns is ignored on purpose: silence padded in for missing frames is
            // played too, which keeps an index into `heard` equal to device time.
            AudioMixer::Current().Mix(chunk.data(), kChunk);
            heard.insert(heard.end(), chunk.begin(), chunk.end());
        }
    }
    // When the first sound at or after `seconds` is heard, in seconds.
    double FirstSoundAfter(double seconds) const {
        // Looks at the left side only. The result 1e9 means no sound was heard, which makes the
        // delay computed from it enormous.
        for (size_t i = size_t(seconds * AudioMixer::kRate); 2 * i < heard.size(); ++i)
            if (heard[2 * i] != 0) return double(i) / AudioMixer::kRate;
        return 1e9;
    }

    std::vector<float> heard;  // stereo frames, left and right interleaved
};

}  // namespace

class AudioMixing : public AudioTest {
protected:
    // One frame of `seconds`: the device plays through it while the game runs it, then its sound is queued.
    void PacedFrame(double seconds) {
        clock += seconds;
        // The device plays up to the end of the frame before the step mixes it, so a sound started
        // now can be heard in the next paced frame at the earliest.
        device.PlayUntil(clock);
        world.Step(float(seconds));
    }
    // How long after it is played a short sound is heard.
    double Latency(AudioSource* source) {
        // Whatever played before must have died away, since the first nonzero sample counts as
        // this sound. The 40 frames (about 0.67 s) leave time for it to be heard and to end before
        // the next measurement.
        source->Play();
        double at = clock;
        for (int i = 0; i < 40; ++i) PacedFrame(1.0 / 60);
        return device.FirstSoundAfter(at) - at;
    }

    PacedDevice device;
    double clock = 0;
};

// Clip value 0.5 at volume 0.5 gives 0.25. Six frames mix 5292 samples, so the 4410 of the clip
// are followed by 882 of silence.
TEST_F(AudioMixing, AKnownClipComesOutAtItsLevelForItsLength) {
    AudioSource* source = MakeSource(ConstantClip(0.5f, 4410));  // 0.1 s
    source->SetVolume(0.5f);
    source->Play();
    world.Run(6, kFrame);
    ASSERT_EQ(output->frames, 6 * kFrameSamples);
    long sounding = 0;
    for (long i = 0; i < output->frames; ++i) {
        // Counted over the whole output: with the first 4410 frames checked one by one below, a
        // total of 4410 proves that nothing sounds after the clip.
        if (Left(i) != 0) ++sounding;
        EXPECT_EQ(Left(i), Right(i)) << "a mono clip is heard on both sides";
        if (i < 4410) {
            ASSERT_FLOAT_EQ(Left(i), 0.25f) << i;
        }
    }
    EXPECT_EQ(sounding, 4410);
}

TEST_F(AudioMixing, SourcesAddUpAndAMutedOneOnlyKeepsTime) {
    AudioSource* a = MakeSource(ConstantClip(0.5f, 44100), "a");
    AudioSource* b = MakeSource(ConstantClip(0.25f, 44100), "b");
    b->SetVolume(0.4f);
    a->Play();
    b->Play();
    world.Step(kFrame);
    // Changed between steps, so the mute covers exactly the second frame.
    b->mute = true;
    world.Step(kFrame);
    b->mute = false;
    world.Step(kFrame);
    // 0.5 + 0.25 * 0.4 = 0.6 with both sources, and 0.5 while b is muted.
    EXPECT_FLOAT_EQ(Left(0), 0.6f);
    EXPECT_FLOAT_EQ(Left(kFrameSamples), 0.5f);
    EXPECT_FLOAT_EQ(Left(2 * kFrameSamples), 0.6f);
    EXPECT_NEAR(b->time(), 0.06f, 1e-6) << "muted time went on";
}

// Float sums depend on their order: sources are summed in the order they were made, whenever each began to play.
TEST_F(AudioMixing, SourcesAreSummedInTheOrderTheyWereMade) {
    const float tiny = std::ldexp(1.0f, -25);  // lost beside 0.5, kept beside -0.5
    AudioSource* a = MakeSource(ConstantClip(0.5f, 44100), "a");
    AudioSource* b = MakeSource(ConstantClip(tiny, 44100), "b");
    AudioSource* c = MakeSource(ConstantClip(-0.5f, 44100), "c");
    // Floats from 0.5 up to 1 lie 2^-24 apart, so 0.5 + 2^-25 is a tie that rounds back to 0.5,
    // and the sum ends at 0. From -0.5 the tiny value survives, and the reverse order ends at
    // 2^-25.
    const float madeOrder = ((0.0f + 0.5f) + tiny) + -0.5f;
    ASSERT_NE(madeOrder, ((0.0f + -0.5f) + tiny) + 0.5f) << "the values no longer tell the orders apart";
    // Started in reverse, so a mixer summing in order of playing would give 2^-25 instead of 0.
    c->Play();
    b->Play();
    a->Play();
    world.Step(kFrame);
    EXPECT_EQ(Left(0), madeOrder);
    a->Pause();
    c->Stop();
    world.Step(kFrame);
    // With a paused and c stopped, b alone is left, which also proves that the tiny source was
    // sounding all along.
    EXPECT_EQ(Left(kFrameSamples), tiny);
    // Coming back as c, then a, behind b would give (2^-25 - 0.5) + 0.5 = 2^-25 if returning
    // sources went to the end of the order.
    c->Play();
    a->UnPause();
    world.Step(kFrame);
    EXPECT_EQ(Left(2 * kFrameSamples), madeOrder) << "sources that went quiet and came back keep their places";
}

TEST_F(AudioMixing, GroupListenerAndSourceVolumesMultiply) {
    // The expected level is 0.8 times the three volumes: all at one half give 0.8 * 0.125 = 0.1. A
    // source volume below 0 counts as 0.
    const struct {
        float source, group, listener, heard;
    } cases[] = {
        {1, 1, 1, 0.8f},
        {0.5f, 1, 1, 0.4f},
        {1, 0.5f, 1, 0.4f},
        {1, 1, 0.5f, 0.4f},
        {0.5f, 0.5f, 0.5f, 0.1f},
        {2, 1, 1, 0.8f},  // volumes above 1 count as 1
        {-1, 1, 1, 0},
    };
    auto group = AudioMixer::Current().Group("Effects");
    AudioSource* source = MakeSource(ConstantClip(0.8f, 44100));
    source->outputAudioMixerGroup = group;
    for (auto& c : cases) {
        source->SetVolume(c.source);
        group->SetVolume(c.group);
        AudioListener::SetVolume(c.listener);
        source->Play();
        // Emptied for each case, so Left(0) is the first frame mixed with the volumes just set.
        output->kept.clear();
        world.Step(kFrame);
        EXPECT_FLOAT_EQ(Left(0), c.heard) << c.source << " " << c.group << " " << c.listener;
    }
}

// Each clip is a single stereo frame. The sums are 1.5 and -1.5, and each side is limited by
// itself to 1 and -1.
TEST_F(AudioMixing, TheMixIsClippedAtFullScale) {
    MakeSource(AudioClip::Create("a", 2, 44100, {0.8f, -0.8f}), "a")->Play();
    MakeSource(AudioClip::Create("b", 2, 44100, {0.7f, -0.7f}), "b")->Play();
    world.Step(kFrame);
    EXPECT_FLOAT_EQ(Left(0), 1.0f);
    EXPECT_FLOAT_EQ(Right(0), -1.0f);
}

TEST_F(AudioMixing, StereoClipsKeepTheirSides) {
    // Four values over two channels make two frames, so output frame 2 is the first silent one.
    auto clip = AudioClip::Create("stereo", 2, 44100, {0.5f, -0.25f, 0.5f, -0.25f});
    MakeSource(clip)->Play();
    world.Step(kFrame);
    EXPECT_FLOAT_EQ(Left(0), 0.5f);
    EXPECT_FLOAT_EQ(Right(0), -0.25f);
    EXPECT_FLOAT_EQ(Left(2), 0) << "ended after two frames";
}

TEST_F(AudioMixing, AClipAtAnotherRateIsResampledAndLastsItsLength) {
    // One output frame moves half a clip sample, so output frame i reads the clip at i / 2. The
    // 2205 samples therefore fill 4410 output frames, exactly five steps.
    AudioSource* source = MakeSource(RampClip(2205, 22050));  // 0.1 s at 22050 Hz
    source->Play();
    world.Step(kFrame);
    EXPECT_NEAR(source->time(), 0.02f, 1e-6);
    EXPECT_FLOAT_EQ(Left(0), 0);
    EXPECT_FLOAT_EQ(Left(1), 0.5f / 65536) << "halfway between the first two samples";
    EXPECT_FLOAT_EQ(Left(2), 1.0f / 65536);
    world.Run(4, kFrame);
    EXPECT_FALSE(source->isPlaying());
    // Output frame 4409 reads position 2204.5, past the last sample (2204), and there is no next
    // one to blend with.
    EXPECT_FLOAT_EQ(Left(4409), 2204.0f / 65536) << "the last sample is held, not blended with silence";
}

TEST_F(AudioMixing, TheListenerPauseSilencesAndHoldsEverySource) {
    AudioSource* source = MakeSource(ConstantClip(0.5f, 4410));
    source->Play();
    world.Step(kFrame);
    AudioListener::pause = true;
    world.Run(3, kFrame);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.02f, 1e-6);
    for (long i = kFrameSamples; i < 4 * kFrameSamples; ++i) ASSERT_EQ(Left(i), 0) << i;
    AudioListener::pause = false;
    // One frame was heard before the pause, so four more finish the clip's 4410 samples and the
    // fifth is silent.
    world.Run(5, kFrame);
    long sounding = 0;
    for (long i = 0; i < output->frames; ++i) sounding += Left(i) != 0;
    EXPECT_EQ(sounding, 4410) << "the whole clip is heard once the pause ends";
    EXPECT_FALSE(source->isPlaying());
}

// Steps of 1/60 s mix 735 frames and steps of 1/7 s mix 6300. The total must stay exact when the
// step length changes partway.
TEST_F(AudioMixing, FrameCountsFollowTheLoopClockWithoutDrift) {
    MakeSource(ConstantClip(0.5f, 441000))->Play();
    world.Run(60, 1.0f / 60);
    EXPECT_EQ(output->frames, 44100);
    world.Run(7, 1.0f / 7);
    EXPECT_EQ(output->frames, 88200);
}

TEST_F(AudioMixing, UntakenSoundIsDroppedOldestFirstAndMixPadsWithSilence) {
    AudioMixer& mixer = AudioMixer::Current();
    mixer.SetOutput(std::make_shared<HeldOutput>());
    MakeSource(RampClip(44100))->Play();
    world.Run(30, kFrame);  // 26460 frames, more than the queue holds
    ASSERT_EQ(mixer.queuedFrames(), AudioMixer::kQueueFrames);
    std::vector<float> out(2 * 10);
    EXPECT_EQ(mixer.Mix(out.data(), 10), 10);
    // The newest kQueueFrames remain, so the first one left has this index in the ramp, counted
    // from the start of playing.
    const long oldest = 30 * kFrameSamples - AudioMixer::kQueueFrames;
    EXPECT_FLOAT_EQ(out[0], float(oldest) / 65536);
    // Index 18 is the left side of the tenth frame taken.
    EXPECT_FLOAT_EQ(out[18], float(oldest + 9) / 65536);

    // Filled with 1 first, so zeros found at the end were written by Mix and are not leftovers of
    // the buffer.
    out.assign(2 * AudioMixer::kQueueFrames, 1.0f);
    EXPECT_EQ(mixer.Mix(out.data(), AudioMixer::kQueueFrames), AudioMixer::kQueueFrames - 10);
    // Ten frames were taken before, so the last queued one lands at kQueueFrames - 11 and holds
    // the last sample mixed, number 26459.
    EXPECT_FLOAT_EQ(out[2 * (AudioMixer::kQueueFrames - 11)], float(30 * kFrameSamples - 1) / 65536);
    EXPECT_EQ(out[2 * (AudioMixer::kQueueFrames - 10)], 0) << "what was not queued is silence";
    EXPECT_EQ(out.back(), 0);
    EXPECT_EQ(mixer.queuedFrames(), 0);
}

TEST_F(AudioMixing, ADeviceThreadTakesEveryFrameOnceAndInOrder) {
    AudioMixer& mixer = AudioMixer::Current();
    mixer.SetOutput(std::make_shared<HeldOutput>());
    MakeSource(RampClip(44100))->Play();
    std::atomic<bool> done = false;
    std::vector<float> heard;
    std::thread device([&] {
        std::vector<float> buffer(2 * 100);
        for (;;) {
            // Read before Mix: if the flag was already set, an empty take means nothing more can
            // come. Read afterwards, the last game frame could be queued between the empty take
            // and the check, and be lost.
            bool finished = done;
            long taken = mixer.Mix(buffer.data(), 100);
            // Copies just the frames taken, leaving out the silence Mix pads with.
            heard.insert(heard.end(), buffer.begin(), buffer.begin() + 2 * taken);
            if (finished && taken == 0) break;
        }
    });
    world.Run(10, kFrame);
    done = true;
    device.join();
    // The length rules out lost or doubled frames, and the ramp values below prove their order.
    ASSERT_EQ(heard.size(), size_t(2 * 10 * kFrameSamples));
    for (long i = 0; i < 10 * kFrameSamples; ++i) ASSERT_FLOAT_EQ(heard[size_t(2 * i)], float(i) / 65536) << i;
}

TEST_F(AudioMixing, AfterALongFrameSoundsAreHeardAsSoonAfterTheirEventsAsBefore) {
    AudioMixer::Current().SetOutput(std::make_shared<HeldOutput>());
    AudioSource* click = MakeSource(ConstantClip(0.5f, 441));
    // One second of ordinary frames lets queue and device settle before the first measurement.
    for (int i = 0; i < 60; ++i) PacedFrame(1.0 / 60);
    const double before = Latency(click);
    // The device plays 0.3 s before the game mixes again. If sound piled up in the queue from
    // this, each later click would be heard that much later.
    PacedFrame(0.3);
    for (int i = 0; i < 3; ++i) PacedFrame(1.0 / 60);
    const double after = Latency(click);
    EXPECT_LE(after, before + 2.0 / 60) << "within two frames of the delay before the long frame";
}

TEST_F(AudioMixing, ADeviceAtItsOwnPaceHearsEverySampleInOrderAtSteadyFrameRates) {
    AudioMixer::Current().SetOutput(std::make_shared<HeldOutput>());
    for (double frame : {1.0 / 60, 1.0 / 30, 1.0 / 20}) {
        SCOPED_TRACE(frame);
        // Cleared together with the clock, because PlayUntil compares the length of `heard` with
        // it.
        device.heard.clear();
        clock = 0;
        AudioSource* ramp = MakeSource(RampClip(44100));
        ramp->Play();
        while (clock < 1.2) PacedFrame(frame);
        // Zeros are left out wherever they fall, so the checks below cover samples lost, repeated
        // or out of order, not the moment they play.
        std::vector<float> sound;  // what the device played, without the silence it waited in
        for (size_t i = 0; i < device.heard.size(); i += 2)
            if (device.heard[i] != 0) sound.push_back(device.heard[i]);
        ASSERT_EQ(sound.size(), 44099u) << "every sample of the ramp but its first, which is 0";
        for (long i = 1; i < 44100; ++i) ASSERT_FLOAT_EQ(sound[size_t(i) - 1], float(i) / 65536) << i;
        ramp->Stop();
    }
}

TEST_F(AudioMixing, AVolumeThatIsNotANumberIsRefusedAndTheMixGoesOn) {
    struct Case {
        const char* name;
        std::function<void(AudioSource&, AudioMixerGroup&, float)> set;
        std::function<float(const AudioSource&, const AudioMixerGroup&)> get;
    };
    // Each case sets and reads one of the three volumes through the same signature, so one loop
    // can test them all.
    const Case cases[] = {
        {"source", [](AudioSource& s, AudioMixerGroup&, float v) { s.SetVolume(v); },
         [](const AudioSource& s, const AudioMixerGroup&) { return s.volume(); }},
        {"group", [](AudioSource&, AudioMixerGroup& g, float v) { g.SetVolume(v); },
         [](const AudioSource&, const AudioMixerGroup& g) { return g.volume(); }},
        {"listener", [](AudioSource&, AudioMixerGroup&, float v) { AudioListener::SetVolume(v); },
         [](const AudioSource&, const AudioMixerGroup&) { return AudioListener::volume(); }},
    };
    LogCapture log;
    auto group = AudioMixer::Current().Group("Effects");
    AudioSource* broken = MakeSource(ConstantClip(0.2f, 44100), "broken");
    broken->outputAudioMixerGroup = group;
    // This source has no group, so of the three volumes only the listener's changes it.
    MakeSource(ConstantClip(0.4f, 44100), "other")->Play();
    broken->Play();
    for (const Case& c : cases) {
        for (float bad : {std::nanf(""), INFINITY, -INFINITY}) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(bad));
            // A value other than 1 shows that a refused volume is kept, not reset to the default
            // level.
            c.set(*broken, *group, 0.5f);
            const int errors = log.Count(LogType::Error);
            c.set(*broken, *group, bad);
            EXPECT_EQ(c.get(*broken, *group), 0.5f) << "the volume before stays";
            EXPECT_EQ(log.Count(LogType::Error), errors + 1);
            EXPECT_TRUE(log.entries().back().message.find("is not a finite number") != std::string::npos);
            output->kept.clear();
            world.Step(kFrame);
            // With the source or group at 0.5 the sum is 0.2 * 0.5 + 0.4 = 0.5. The listener
            // halves both sources: (0.2 + 0.4) * 0.5 = 0.3.
            EXPECT_FLOAT_EQ(Left(0), c.name == std::string("listener") ? 0.3f : 0.5f) << "every source is heard";
            // Back to 1, so the next case has a single volume at 0.5.
            c.set(*broken, *group, 1);
        }
    }
}
