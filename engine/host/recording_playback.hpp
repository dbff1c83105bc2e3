#pragma once
// The desktop player's clock over a recording: its kept frames at their own pace, from the first kept one. A
// long recording keeps only its last frames, whose times still count from the recording's start.
#include <memory>
#include <string>

#include "engine/kits/gameplay_recording.hpp"

namespace engine::host {

class RecordingPlayback {
public:
    static constexpr double kLastFrameHold = 0.5;  // seconds the last frame stays before the playback ends
    static constexpr const char* kCutNote = "Only the end of this recording is kept";

    explicit RecordingPlayback(std::shared_ptr<const RecordingSession> session);

    void Advance(double seconds);
    // The frame to show now, null for a recording without frames.
    const RecordedFrame* frame() const;
    bool finished() const;
    // The line shown over the recording: empty unless only its end is kept.
    std::string note() const { return session_->cut ? kCutNote : ""; }

private:
    std::shared_ptr<const RecordingSession> session_;
    double elapsed_ = 0;
    size_t shown_ = 0;
};

}  // namespace engine::host
