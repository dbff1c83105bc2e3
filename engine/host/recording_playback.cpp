/*
 * Steps through a recording by elapsed time: Advance moves the shown index, which only goes
 * forward, and the other methods read from it.
 */
#include "engine/host/recording_playback.hpp"

namespace engine::host {

RecordingPlayback::RecordingPlayback(std::shared_ptr<const RecordingSession> session) : session_(std::move(session)) {}

void RecordingPlayback::Advance(double seconds) {
    elapsed_ += seconds;
    const auto& frames = session_->frames;
    if (frames.empty()) return;
    // With kept frames at 12.0 and 12.1, the second shows once 0.1 seconds have elapsed.
    const double start = frames.front().time;
    while (shown_ + 1 < frames.size() && frames[shown_ + 1].time - start <= elapsed_) ++shown_;
}

const RecordedFrame* RecordingPlayback::frame() const {
    return session_->frames.empty() ? nullptr : &session_->frames[shown_];
}

bool RecordingPlayback::finished() const {
    const auto& frames = session_->frames;
    // Frames from 12.0 to 15.0 finish at 3.0 + 0.5 = 3.5 seconds.
    return frames.empty() || elapsed_ >= frames.back().time - frames.front().time + kLastFrameHold;
}

}  // namespace engine::host
