#pragma once
// A world whose sound goes to a null output that keeps every mixed frame, with the listener reset, and clips
// whose samples are known.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/audio_listener.hpp"
#include "engine/audio/audio_mixer.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/null_audio_output.hpp"
#include "engine/core/world.hpp"

namespace engine_test {

constexpr float kFrame = 0.02f;     // one frame of the tests
constexpr long kFrameSamples = 882;  // what one frame mixes at 44100 Hz

// A clip holding one value throughout.
inline std::shared_ptr<engine::AudioClip> ConstantClip(float value, long samples, int frequency = 44100, int channels = 1) {
    return engine::AudioClip::Create("constant", channels, frequency,
                                     std::vector<float>(size_t(samples) * channels, value));
}

// A clip whose sample i holds i / 65536, so a mixed frame tells which sample it came from.
inline std::shared_ptr<engine::AudioClip> RampClip(long samples, int frequency = 44100) {
    std::vector<float> data(static_cast<size_t>(samples));
    for (long i = 0; i < samples; ++i) data[size_t(i)] = float(i) / 65536.0f;
    return engine::AudioClip::Create("ramp", 1, frequency, std::move(data));
}

// Left and right of a mixed frame, counted from the first frame the output kept.
inline float Left(const engine::NullAudioOutput& output, long frame) { return output.kept.at(size_t(frame) * 2); }
inline float Right(const engine::NullAudioOutput& output, long frame) { return output.kept.at(size_t(frame) * 2 + 1); }

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Debug::SetStderrEnabled(false);
        engine::AudioListener::pause = false;
        engine::AudioListener::SetVolume(1);
        output->keep = true;
        engine::AudioMixer::Current().SetOutput(output);
    }
    void TearDown() override {
        engine::AudioListener::pause = false;
        engine::AudioListener::SetVolume(1);
        engine::Debug::SetStderrEnabled(true);
    }

    // A source on a fresh object that does not play by itself.
    engine::AudioSource* MakeSource(std::shared_ptr<engine::AudioClip> clip, const char* name = "speaker") {
        auto* source = engine::GameObject::Create(name)->AddComponent<engine::AudioSource>();
        source->playOnAwake = false;
        source->SetClip(std::move(clip));
        return source;
    }

    float Left(long frame) const { return engine_test::Left(*output, frame); }
    float Right(long frame) const { return engine_test::Right(*output, frame); }

    engine::World world;
    std::shared_ptr<engine::NullAudioOutput> output = std::make_shared<engine::NullAudioOutput>();
};

}  // namespace engine_test
