/*
 * Drives the static Everyplay recorder by hand: the tests start, pause and stop recordings, pass
 * in frames with CaptureFrame, and look at the session that ended last. The ready event needs a
 * world step to arrive, while the other calls take effect at once. Since the recorder's state is
 * shared, the fixture resets it on both sides of each test.
 */
#include <gtest/gtest.h>

#include "engine/core/world.hpp"
#include "engine/kits/gameplay_recording.hpp"

using namespace engine;

namespace {
class RecordingKitTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Keeps log output of these tests off the error stream; TearDown turns it back on.
        Debug::SetStderrEnabled(false);
        Everyplay::Reset();
    }
    void TearDown() override {
        Everyplay::Reset();
        Debug::SetStderrEnabled(true);
    }
    World world;
};
}  // namespace

TEST_F(RecordingKitTest, ReadyEventArrivesThroughTheMessageQueueOnALaterFrame) {
    std::vector<bool> ready;
    Everyplay::add_ReadyForRecording([&](bool r) { ready.push_back(r); });
    // Subscribing must not call the listener straight away; it hears the answer during the next
    // step.
    EXPECT_TRUE(ready.empty());
    world.Step(0.02f);
    EXPECT_EQ(ready, (std::vector<bool>{true}));

    // The reset drops the first listener and its state. Support is then switched off before
    // subscribing, and the listener still gets an event, this time with false.
    Everyplay::Reset();
    World other;
    Everyplay::settings().supported = false;
    std::vector<bool> refused;
    Everyplay::add_ReadyForRecording([&](bool r) { refused.push_back(r); });
    other.Step(0.02f);
    EXPECT_EQ(refused, (std::vector<bool>{false}));
}

TEST_F(RecordingKitTest, StatesAndSessionsWithMergedData) {
    EXPECT_FALSE(Everyplay::IsRecording());
    Everyplay::StopRecording();  // harmless with nothing running
    EXPECT_EQ(Everyplay::sessionsEnded(), 0);
    EXPECT_EQ(Everyplay::lastSession(), nullptr);

    Everyplay::StartRecording();
    EXPECT_TRUE(Everyplay::IsRecording());
    // A frame of 2 by 1 pixels, hence two pixel values.
    Everyplay::CaptureFrame({2, 1, {1, 2}, 0});
    Everyplay::PauseRecording();
    EXPECT_TRUE(Everyplay::IsPaused());
    EXPECT_TRUE(Everyplay::IsRecording()) << "a paused recording is still a recording";
    Everyplay::CaptureFrame({2, 1, {3, 4}, 0});  // not kept while paused
    Everyplay::ResumeRecording();
    Everyplay::StartRecording();  // ends the first and begins a second
    ASSERT_EQ(Everyplay::sessionsEnded(), 1);
    // Two frames were captured, but the one passed in during the pause was dropped.
    EXPECT_EQ(Everyplay::lastSession()->frames.size(), 1u);
    EXPECT_TRUE(Everyplay::lastSession()->developerData.empty());
    Everyplay::StopRecording();
    // Data merged after the stop still goes to the session that has just ended. The first session,
    // checked above, stays without any.
    Everyplay::MergeSessionDeveloperData("stars", 3);
    Everyplay::MergeSessionDeveloperData("level", std::string("Level2"));

    ASSERT_EQ(Everyplay::sessionsEnded(), 2);
    auto& data = Everyplay::lastSession()->developerData;
    EXPECT_EQ(std::get<int>(data.at("stars")), 3);
    EXPECT_EQ(std::get<std::string>(data.at("level")), "Level2");
}

TEST_F(RecordingKitTest, NoFrontCameraButSettingsAreKept) {
    EXPECT_FALSE(Everyplay::FaceCamIsVideoRecordingSupported());
    EXPECT_FALSE(Everyplay::FaceCamIsRecordingPermissionGranted());
    Everyplay::FaceCamSetPreviewOrigin(2);
    Everyplay::FaceCamSetPreviewSideWidth(40);
    // Starting a session has no effect without a front camera, but the preview settings made
    // before it can still be read back.
    Everyplay::FaceCamStartSession();
    EXPECT_FALSE(Everyplay::FaceCamIsSessionRunning());
    EXPECT_EQ(Everyplay::faceCam().origin, 2);
    EXPECT_EQ(Everyplay::faceCam().sideWidth, 40);
}

TEST_F(RecordingKitTest, PlaysTheLastRecordingThroughTheShellsPlayer) {
    Everyplay::StartRecording();
    Everyplay::CaptureFrame({1, 1, {7}, 0});
    Everyplay::StopRecording();
    std::shared_ptr<const RecordingSession> shown;
    // The player receives shared ownership of the session. Keeping the pointer lets the test look
    // at the frames after the call has returned.
    Everyplay::SetPlayer([&](std::shared_ptr<const RecordingSession> s) { shown = std::move(s); });
    Everyplay::PlayLastRecording();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->frames[0].pixels[0], 7u);
}
