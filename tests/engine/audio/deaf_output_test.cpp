// An output that hears nothing (the headless shell's) makes the mixer skip the mixing, yet every source keeps
// the time it would keep if its sound were heard: the same position and the same end, frame by frame.
#include <algorithm>

#include "tests/engine/audio/audio_fixture.hpp"

using namespace engine;
using engine_test::AudioTest;
using engine_test::ConstantClip;
using engine_test::kFrame;

namespace {

struct PlayCase {
    const char* name;
    long samples;
    int frequency;
    bool loop;
    float delaySeconds;
};

const PlayCase kCases[] = {
    {"one shot ending inside a frame", 4000, 44100, false, 0},
    {"one shot at another rate", 3000, 48000, false, 0},
    {"loop wrapping many times", 1500, 22050, true, 0},
    {"delayed one shot", 2000, 44100, false, 0.05f},
    {"delayed loop", 3000, 32000, true, 0.031f},
};

// Plays the case in a world whose output hears or not, and records time and isPlaying after each frame.
std::vector<std::pair<float, bool>> Play(const PlayCase& c, bool listening, int frames) {
    World world;
    auto output = std::make_shared<NullAudioOutput>();
    output->keep = listening;
    AudioMixer::Current().SetOutput(output);
    auto* source = GameObject::Create("speaker")->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->loop = c.loop;
    source->SetClip(ConstantClip(0.5f, c.samples, c.frequency));
    source->Play(DelaySamples(c.delaySeconds));
    std::vector<std::pair<float, bool>> seen;
    for (int i = 0; i < frames; ++i) {
        world.Step(kFrame);
        seen.emplace_back(source->time(), source->isPlaying());
    }
    EXPECT_EQ(output->kept.empty(), !listening) << c.name;
    return seen;
}

}  // namespace

TEST(DeafOutput, SourcesKeepTheTimeAndEndOfAHeardMix) {
    Debug::SetStderrEnabled(false);
    AudioListener::pause = false;
    AudioListener::SetVolume(1);
    for (const PlayCase& c : kCases) {
        auto heard = Play(c, true, 12);
        auto skipped = Play(c, false, 12);
        EXPECT_TRUE(std::ranges::any_of(heard, [](auto& s) { return s.second && s.first > 0; })) << c.name;
        EXPECT_FALSE(heard.back().second && !c.loop) << c.name << " never ended";
        for (size_t i = 0; i < heard.size(); ++i) {
            EXPECT_NEAR(skipped[i].first, heard[i].first, 1e-6f) << c.name << ", frame " << i;
            EXPECT_EQ(skipped[i].second, heard[i].second) << c.name << ", frame " << i;
        }
    }
    Debug::SetStderrEnabled(true);
}
