#pragma once
// While a gameplay recording runs, keeps small copies of the drawn frames; shows a recording full-window when
// the game asks to play it back, with the engine paused until it ends or is tapped away.
#include <SDL.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/host/recording_playback.hpp"
#include "engine/kits/gameplay_recording.hpp"

namespace engine::host {

class RecordingCapture {
public:
    static constexpr int kWidth = 240;        // captured frames are this wide, the height kept in proportion
    static constexpr int kEveryNthFrame = 3;

    explicit RecordingCapture(SDL_Renderer* renderer);
    ~RecordingCapture();
    RecordingCapture(const RecordingCapture&) = delete;
    RecordingCapture& operator=(const RecordingCapture&) = delete;

    // After a frame is drawn.
    void Capture(int frameNumber);
    // A playback asked for during the frame, if any; the shell shows it between frames.
    bool HasPending() const { return pending_ != nullptr; }
    std::optional<RecordingPlayback> TakePending();
    // Draws the playback's frame over the whole window, with its note.
    void Draw(const RecordingPlayback& playback);
    // Plays the pending recording; returns when it ends, the window is tapped or closed (false when closed).
    bool ShowPending();

private:
    void DrawNote(const std::string& note);

    SDL_Renderer* renderer_;
    std::shared_ptr<const RecordingSession> pending_;
    SDL_Texture* texture_ = nullptr;
    int textureWidth_ = 0, textureHeight_ = 0;
    SDL_Texture* noteImage_ = nullptr;  // the note is one fixed text, drawn once
    bool noteTried_ = false;
};

// A frame scaled down to `width` pixels across (nearest pixel), from RGBA rows top first.
RecordedFrame Downscale(const uint32_t* pixels, int width, int height, int targetWidth);

}  // namespace engine::host
