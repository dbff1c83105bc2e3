/*
 * Checks what a source reports, isPlaying and time, as it is played, paused, disabled, destroyed
 * and loaded from fields. The playback rules are a table: for each rule a fresh source gets an
 * action, the world runs some frames, and the two values are compared before the next action.
 * Further tests cover the conversion of delays to samples, the effect of enabling and object
 * lifetime, and a round trip of the fields through JSON. The listener's pause and the time scale
 * are shared by all sources, so the table's loop resets them before each rule.
 */
#include <cmath>
#include <functional>
#include <limits>

#include "engine/core/debug.hpp"
#include "engine/core/ref.hpp"
#include "engine/scene/json_field_reader.hpp"
#include "engine/scene/json_field_writer.hpp"
#include "engine/audio/wav_file.hpp"
#include "tests/engine/audio/audio_fixture.hpp"
#include "tests/engine/core/temp_folder.hpp"

using namespace engine;
using engine_test::AudioTest;
using engine_test::ConstantClip;
using engine_test::kFrame;

namespace {

using Act = std::function<void(AudioSource&)>;

// An action, then `frames` frames, then what the source shows.
struct Step {
    // Runs before the frames, between two steps of the world, so it affects the whole of the first
    // frame that follows.
    Act act;
    // With 0 the check sees what the action did at once, before any mixing.
    int frames;
    bool playing;
    float time;  // seconds
};

// The steps share one source and each goes on from the state the last one left. The source begins
// stopped at time 0.
struct Rule {
    const char* name;
    std::vector<Step> steps;
};

const Act kPlay = [](AudioSource& s) { s.Play(); };
const Act kPause = [](AudioSource& s) { s.Pause(); };
const Act kUnPause = [](AudioSource& s) { s.UnPause(); };
const Act kStop = [](AudioSource& s) { s.Stop(); };
// Lets frames pass, to see what an earlier action leads to.
const Act kNothing = [](AudioSource&) {};
// The delay is in samples at 44100 Hz, so 882 of them last one test frame.
Act PlayAfter(std::uint64_t samples) { return [samples](AudioSource& s) { s.Play(samples); }; }
Act SetTime(float t) { return [t](AudioSource& s) { s.SetTime(t); }; }
// Both actions happen with no frame between them, as when a flag must be set before playing
// starts. The returned action holds its own copies of the two.
Act Then(Act first, Act second) { return [first, second](AudioSource& s) { first(s); second(s); }; }

// Turns a sample count into seconds for times that do not fall on a whole frame.
constexpr float kSample = 1.0f / 44100;

}  // namespace

class AudioSourceRules : public AudioTest {};

// A 0.1 s clip at 44100 Hz; each frame of 0.02 s advances a playing source by 882 samples.
TEST_F(AudioSourceRules, PlaybackFollowsThePlatformRulesFrameByFrame) {
    // A delay may end inside a frame, and the rest of that frame plays: of 1000 samples the first
    // frame uses 882, the second uses 118 and plays 764, and the third reaches 764 + 882 = 1646.
    // The clip's 4410 samples are exactly five frames, so the fifth frame ends a plain clip at
    // time 0, not playing, while a looping one is at 0 and still playing. A delay of 0.5 s is
    // 22050 samples, exactly 25 frames. Time set past the end stops at the last sample, 4409.
    const Rule rules[] = {
        {"a stopped source starts at its time", {{SetTime(0.04f), 0, false, 0.04f}, {kPlay, 1, true, 0.06f}}},
        {"play resumes a paused source", {{kPlay, 2, true, 0.04f}, {kPause, 2, false, 0.04f}, {kPlay, 1, true, 0.06f}}},
        {"unpause goes on", {{kPlay, 2, true, 0.04f}, {kPause, 1, false, 0.04f}, {kUnPause, 1, true, 0.06f}}},
        {"unpause of a stopped source does nothing", {{kUnPause, 1, false, 0}}},
        {"pause of a stopped source does nothing", {{kPause, 0, false, 0}, {kPlay, 1, true, 0.02f}}},
        {"play on a playing source starts over", {{kPlay, 3, true, 0.06f}, {kPlay, 1, true, 0.02f}}},
        {"stop puts time back to 0", {{kPlay, 2, true, 0.04f}, {kStop, 0, false, 0}, {kNothing, 2, false, 0}}},
        {"stop of a paused source", {{kPlay, 2, true, 0.04f}, {kPause, 0, false, 0.04f}, {kStop, 0, false, 0}, {kPlay, 1, true, 0.02f}}},
        {"the end of the clip stops it at time 0", {{kPlay, 4, true, 0.08f}, {kNothing, 1, false, 0}, {kNothing, 1, false, 0}}},
        {"a looping clip wraps", {{Then([](AudioSource& s) { s.loop = true; }, kPlay), 5, true, 0}, {kNothing, 1, true, 0.02f}}},
        {"a delay counts as playing", {{PlayAfter(1000), 1, true, 0}, {kNothing, 1, true, 764 * kSample}, {kNothing, 1, true, 1646 * kSample}}},
        {"a delay of exactly one frame", {{PlayAfter(882), 1, true, 0}, {kNothing, 1, true, 0.02f}}},
        {"pause keeps what is left of a delay", {{PlayAfter(1764), 1, true, 0}, {kPause, 3, false, 0}, {kUnPause, 1, true, 0}, {kNothing, 1, true, 0.02f}}},
        {"play with a delay resumes a paused source after it", {{kPlay, 2, true, 0.04f}, {kPause, 0, false, 0.04f}, {PlayAfter(882), 1, true, 0.04f}, {kNothing, 1, true, 0.06f}}},
        {"stop cancels a delay", {{PlayAfter(1764), 1, true, 0}, {kStop, 2, false, 0}}},
        {"play delayed counts in seconds", {{[](AudioSource& s) { s.PlayDelayed(0.5f); }, 25, true, 0}, {kNothing, 1, true, 0.02f}}},
        {"a muted source keeps time", {{Then([](AudioSource& s) { s.mute = true; }, kPlay), 2, true, 0.04f}}},
        {"setting time while playing seeks", {{kPlay, 1, true, 0.02f}, {SetTime(0.06f), 1, true, 0.08f}}},
        {"time past the end is kept inside the clip", {{SetTime(5), 0, false, 4409 * kSample}}},
        {"a new clip stops the source", {{kPlay, 2, true, 0.04f}, {[](AudioSource& s) { s.SetClip(ConstantClip(0.5f, 4410)); }, 0, false, 0}}},
        {"no clip, no playing", {{Then([](AudioSource& s) { s.SetClip(nullptr); }, kPlay), 1, false, 0}}},
        {"the listener's pause holds time and delays",
         {{Then([](AudioSource&) { AudioListener::pause = true; }, PlayAfter(441)), 2, true, 0},
          {[](AudioSource&) { AudioListener::pause = false; }, 1, true, 441 * kSample}}},
        {"time scale does not slow sound", {{Then([](AudioSource&) { Time::timeScale = 0; }, kPlay), 1, true, 0.02f}}},
    };
    for (const Rule& rule : rules) {
        SCOPED_TRACE(rule.name);
        // Some rules change these two values, and they would otherwise carry over into the next
        // rule.
        AudioListener::pause = false;
        Time::timeScale = 1;
        AudioSource* source = MakeSource(ConstantClip(0.5f, 4410));
        for (size_t i = 0; i < rule.steps.size(); ++i) {
            const Step& step = rule.steps[i];
            step.act(*source);
            world.Run(step.frames, kFrame);
            EXPECT_EQ(source->isPlaying(), step.playing) << "step " << i;
            // The tolerance is far below one sample (about 2.3e-5 s), so being off by a single
            // sample fails.
            EXPECT_NEAR(source->time(), step.time, 1e-6) << "step " << i;
        }
        // Destroyed at once rather than at the end of a frame, so no source of an earlier rule
        // plays on during the next.
        Object::DestroyImmediate(source->gameObject());
    }
}

TEST(AudioSourceDelay, SecondsBecomeSamplesAt44100AndBadValuesPlayAtOnce) {
    // The product is cut to whole samples: 1e-6 s gives 0.0441, hence 0. The last case gives about
    // 1.76e19, above the signed 64-bit range but below 2^64 (about 1.84e19), so it must still
    // convert. Its expected value is multiplied in double, since float would round it differently.
    const struct {
        float seconds;
        std::uint64_t samples;
    } cases[] = {
        {0.5f, 22050},
        {1.0f, 44100},
        {0.25f, 11025},
        {1e-6f, 0},  // less than one sample
        {0, 0},
        {-1, 0},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {std::numeric_limits<float>::infinity(), 0},
        {-std::numeric_limits<float>::infinity(), 0},
        {1e30f, 0},  // no 64-bit count holds it
        {4e14f, std::uint64_t(double(4e14f) * 44100)},
    };
    for (auto& c : cases) EXPECT_EQ(DelaySamples(c.seconds), c.samples) << c.seconds;
}

class AudioSourceLife : public AudioTest {};

TEST_F(AudioSourceLife, DisablingStopsAndADisabledSourceCannotPlay) {
    LogCapture log;
    AudioSource* source = MakeSource(ConstantClip(0.5f, 44100));
    source->Play();
    world.Run(2, kFrame);
    // Disabling is a stop and not a pause: the position goes back to 0.
    source->SetEnabled(false);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0);
    // Refused with a warning, and it is not remembered: the step after it still shows the source
    // silent.
    source->Play();
    world.Step(kFrame);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(log.Contains(LogType::Warning, "Can not play a disabled audio source: speaker (AudioSource)"));

    source->SetEnabled(true);
    // Has to be called again, because enabling does not start a source whose playOnAwake is false.
    source->Play();
    world.Step(kFrame);
    source->gameObject()->SetActive(false);
    EXPECT_FALSE(source->isPlaying()) << "deactivating the object disables the source";
    EXPECT_FLOAT_EQ(source->time(), 0);
}

TEST_F(AudioSourceLife, EnablingPlaysOnlyWithPlayOnAwake) {
    for (bool playOnAwake : {true, false}) {
        AudioSource* source = MakeSource(ConstantClip(0.5f, 44100));
        source->playOnAwake = playOnAwake;
        // The source was already enabled on its active object when the flag was set, so it takes a
        // switch off and on for the flag to matter.
        source->SetEnabled(false);
        source->SetEnabled(true);
        EXPECT_EQ(source->isPlaying(), playOnAwake);

        auto* hidden = GameObject::Create("hidden");
        // Inactive before the component is added, so the flag and the clip can be set before the
        // source first wakes.
        hidden->SetActive(false);
        auto* late = hidden->AddComponent<AudioSource>();
        late->playOnAwake = playOnAwake;
        late->SetClip(ConstantClip(0.5f, 44100));
        EXPECT_FALSE(late->isPlaying());
        hidden->SetActive(true);
        EXPECT_EQ(late->isPlaying(), playOnAwake) << "the first activation wakes and enables it";
        world.Step(kFrame);
        // One frame of progress shows that the source is really mixed and does not just report
        // playing.
        EXPECT_NEAR(late->time(), playOnAwake ? 0.02f : 0, 1e-6);
    }
}

TEST_F(AudioSourceLife, ASourceDiesWithItsObjectAndFallsSilent) {
    AudioSource* doomed = MakeSource(ConstantClip(0.5f, 44100), "doomed");
    AudioSource* witness = MakeSource(ConstantClip(0.25f, 44100), "witness");
    // Compares equal to null once the source is destroyed, so the test need not touch the dead
    // pointer.
    Ref<AudioSource> ref(doomed);
    doomed->Play();
    witness->Play();
    world.Step(kFrame);
    // Takes effect at the end of the next step, so that frame still mixes 0.5 + 0.25 = 0.75 up to
    // its last sample. The frame after it holds the witness alone, 0.25 from its first sample on.
    Object::Destroy(doomed->gameObject());
    world.Step(kFrame);  // still heard in the frame that destroys it
    EXPECT_TRUE(ref == nullptr);
    world.Step(kFrame);
    constexpr long frame = engine_test::kFrameSamples;
    ASSERT_EQ(output->frames, 3 * frame);
    EXPECT_FLOAT_EQ(Left(2 * frame - 1), 0.75f);
    EXPECT_FLOAT_EQ(Left(2 * frame), 0.25f);
    EXPECT_FLOAT_EQ(Left(3 * frame - 1), 0.25f);
    // Three whole frames: losing a neighbour neither stops nor skips the other source.
    EXPECT_NEAR(witness->time(), 0.06f, 1e-6);
}

TEST_F(AudioSourceLife, FieldsNameTheClipFileAndTheGroup) {
    engine_test::TempFolder temp;
    // The length is passed because the data contains zero bytes, and without it the string would
    // end at the first one.
    temp.Write("beep.wav", std::string("RIFF\x2a\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x44\xac\0\0\x88\x58\x01\0\x02\0\x10\0data\x06\0\0\0\0\0\0\x40\0\0", 50));
    // The data folder is shared by the whole program, so the one in use is kept and put back at
    // the end. Clip names are looked up in the current one.
    DataFolder previous = DataFolder::Current();
    DataFolder::SetCurrent(DataFolder(temp.path()));

    auto* source = GameObject::Create("loaded")->AddComponent<AudioSource>();
    nlohmann::json fields = {{"clip", "beep.wav"}, {"volume", 0.25}, {"loop", true}, {"mute", true},
                             {"playOnAwake", false}, {"outputAudioMixerGroup", "Effects"}};
    std::vector<std::string> errors;
    // Serves as both callbacks of the reader, so every kind of complaint lands in one list.
    auto report = [&errors](const std::string& field, const std::string& problem) { errors.push_back(field + ": " + problem); };
    JsonFieldReader reader(fields, report, report);
    source->Fields(reader);
    // Reports JSON members that Fields did not ask for. With no errors, all six names above are
    // known to the source.
    reader.ReportUnknownMembers();
    EXPECT_TRUE(errors.empty()) << errors.front();
    ASSERT_TRUE(source->clip());
    EXPECT_EQ(source->clip(), SharedAudioClip("beep.wav")) << "every source naming the file holds one clip";
    EXPECT_EQ(source->clip()->samples(), 3);
    EXPECT_FLOAT_EQ(source->volume(), 0.25f);
    EXPECT_TRUE(source->loop);
    EXPECT_TRUE(source->mute);
    EXPECT_FALSE(source->playOnAwake);
    EXPECT_EQ(source->outputAudioMixerGroup, AudioMixer::Current().Group("Effects"));

    nlohmann::json written = nlohmann::json::object();
    // The callback would write null for a reference to an object. The comparison below would show
    // it, as no field here is null.
    JsonFieldWriter writer(written, [](Object*, const std::string&) { return nlohmann::json(); });
    source->Fields(writer);
    // Equal in both directions: no field is lost or added, and clip and group are written back as
    // the names they were read from.
    EXPECT_EQ(written, fields);

    auto* broken = GameObject::Create("broken")->AddComponent<AudioSource>();
    nlohmann::json badFields = {{"volume", 0.5}, {"clip", "missing.wav"}};
    JsonFieldReader bad(badFields, report, report);
    broken->Fields(bad);
    // The list was empty until now, so the missing file is reported once and the valid volume adds
    // nothing.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "clip: AudioClip not loaded: missing.wav: cannot be read");
    EXPECT_EQ(broken->clip(), nullptr);
    EXPECT_FLOAT_EQ(broken->volume(), 0.5f) << "the other fields still load";
    DataFolder::SetCurrent(previous);
}
