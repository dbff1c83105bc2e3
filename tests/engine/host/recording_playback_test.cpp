#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/debug.hpp"
#include "engine/core/world.hpp"
#include "engine/host/recording_capture.hpp"
#include "tests/engine/host/offscreen.hpp"

using namespace engine;
using namespace engine::host;

namespace {

// The shell's capture and playback over a target in memory: each recorded frame is one flat colour, its red
// the frame's number times 20, a second of play apart.
class RecordingPlaybackTest : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::SetStderrEnabled(false);
        Everyplay::Reset();
        capture.emplace(screen.renderer());  // after the reset, which forgets the kit's player
    }
    void TearDown() override {
        capture.reset();
        Everyplay::Reset();
        Debug::SetStderrEnabled(true);
    }
    // One recording of `frames` seconds: frame n drawn and captured n seconds after the start.
    void Record(int frames) {
        Everyplay::StartRecording();
        for (int n = 1; n <= frames; ++n) {
            world.Step(1.0f);
            SDL_SetRenderDrawColor(screen.renderer(), Uint8(n * 20), 0, 0, 255);
            SDL_RenderClear(screen.renderer());
            capture->Capture(n * RecordingCapture::kEveryNthFrame);
        }
        Everyplay::StopRecording();
    }
    RecordingPlayback Play() {
        Everyplay::PlayLastRecording();
        std::optional<RecordingPlayback> playback = capture->TakePending();
        EXPECT_TRUE(playback);
        return playback ? std::move(*playback) : RecordingPlayback(std::make_shared<RecordingSession>());
    }
    // The number of the frame the playback shows at the top of the window.
    int Shown(const RecordingPlayback& playback) {
        capture->Draw(playback);
        return screen.At(100, 10).r / 20;
    }

    World world;
    engine_test::Offscreen screen{200, 100};
    std::optional<RecordingCapture> capture;
};

}  // namespace

TEST_F(RecordingPlaybackTest, ALongRecordingPlaysItsKeptEndAtItsOwnPaceAndSaysSo) {
    Everyplay::settings().maxFrames = 4;
    Record(10);
    RecordingPlayback playback = Play();
    EXPECT_EQ(playback.note(), RecordingPlayback::kCutNote);
    struct Look {
        double after;  // seconds of playback
        int frame;
        bool finished;
    };
    const Look looks[] = {{0, 7, false}, {0.5, 7, false}, {1, 8, false}, {2, 9, false}, {3, 10, false}, {3.25, 10, false},
                          {3.5, 10, true}};
    double played = 0;
    for (const Look& look : looks) {
        SCOPED_TRACE(look.after);
        playback.Advance(look.after - played);
        played = look.after;
        EXPECT_EQ(Shown(playback), look.frame);
        EXPECT_EQ(playback.finished(), look.finished);
    }
}

TEST_F(RecordingPlaybackTest, AWholeRecordingPlaysFromItsFirstFrameWithoutANote) {
    Record(3);
    RecordingPlayback playback = Play();
    EXPECT_EQ(playback.note(), "");
    EXPECT_EQ(Shown(playback), 1);
    playback.Advance(1);
    EXPECT_EQ(Shown(playback), 2);
    playback.Advance(1.5);
    EXPECT_EQ(Shown(playback), 3);
    EXPECT_TRUE(playback.finished());
}

TEST_F(RecordingPlaybackTest, OnlyTheLastRecordingIsKeptOverAnyNumberOfLevels) {
    std::vector<std::weak_ptr<const RecordingSession>> ended;
    for (int level = 1; level <= 8; ++level) {
        Record(level);
        ended.push_back(Everyplay::lastSession());
    }
    for (size_t i = 0; i + 1 < ended.size(); ++i) EXPECT_TRUE(ended[i].expired()) << "recording " << i + 1 << " is freed";
    EXPECT_EQ(Everyplay::sessionsEnded(), 8);
    RecordingPlayback playback = Play();
    EXPECT_EQ(Shown(playback), 1);
    playback.Advance(7);
    EXPECT_EQ(Shown(playback), 8) << "the last recording is the one played";
}
