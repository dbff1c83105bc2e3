#pragma once
// While a gameplay recording runs, keeps small copies of the drawn frames; shows a recording full-window when
// the game asks to play it back, with the engine paused until it ends or is tapped away.
#include <SDL.h>

#include <optional>

#include "engine/kits/gameplay_recording.hpp"

namespace engine::host {

class RecordingCapture {
public:
    static constexpr int kWidth = 240;        // captured frames are this wide, the height kept in proportion
    static constexpr int kEveryNthFrame = 3;

    explicit RecordingCapture(SDL_Renderer* renderer);
    ~RecordingCapture();

    // After a frame is drawn.
    void Capture(int frameNumber);
    // A playback asked for during the frame, if any; the shell shows it between frames.
    bool HasPending() const { return pending_.has_value(); }
    // Plays the pending recording; returns when it ends, the window is tapped or closed (false when closed).
    bool ShowPending();

private:
    SDL_Renderer* renderer_;
    std::optional<RecordingSession> pending_;
};

// A frame scaled down to `width` pixels across (nearest pixel), from RGBA rows top first.
RecordedFrame Downscale(const uint32_t* pixels, int width, int height, int targetWidth);

}  // namespace engine::host
