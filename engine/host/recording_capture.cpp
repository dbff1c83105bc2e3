/*
 * Copies drawn frames, shrunk, into a running recording and plays a requested recording over the
 * whole window. The callback registered in the constructor stores only the session; ShowPending
 * later takes it and runs its own event and draw loop, so a request made in the middle of a frame
 * never starts playback there. Capture reads back what the renderer has just drawn, so it has to
 * run before that frame is presented. The two textures are made when first needed and belong to
 * this object.
 */
#include "engine/host/recording_capture.hpp"

#include <SDL_ttf.h>

#include <algorithm>
#include <vector>

#include "engine/host/system_fonts.hpp"

namespace engine::host {
namespace {

constexpr int kNotePixels = 18;
constexpr int kNoteMargin = 8;

}  // namespace

// Each target pixel takes the source pixel at its scaled position, rounded down. From 960 x 640 to
// width 240 the height is 640 * 240 / 960 = 160, and target x 10 reads source x 40. A source
// narrower than the target keeps its size, and a very flat one still gets one row.
RecordedFrame Downscale(const uint32_t* pixels, int width, int height, int targetWidth) {
    RecordedFrame frame;
    frame.width = std::max(1, std::min(targetWidth, width));
    frame.height = std::max(1, height * frame.width / std::max(1, width));
    frame.pixels.resize(size_t(frame.width) * size_t(frame.height));
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x)
            frame.pixels[size_t(y) * frame.width + x] = pixels[size_t(y * height / frame.height) * width + x * width / frame.width];
    return frame;
}

RecordingCapture::RecordingCapture(SDL_Renderer* renderer) : renderer_(renderer) {
    // The callback holds `this`, so the destructor has to clear it. A second request before the
    // first is taken replaces it.
    Everyplay::SetPlayer([this](std::shared_ptr<const RecordingSession> session) { pending_ = std::move(session); });
}

RecordingCapture::~RecordingCapture() {
    Everyplay::SetPlayer(nullptr);
    if (texture_) SDL_DestroyTexture(texture_);
    if (noteImage_) SDL_DestroyTexture(noteImage_);
}

void RecordingCapture::Capture(int frameNumber) {
    // Checked first because reading pixels back is slow: with a step of 3, frames 0, 3, 6 and so
    // on are read.
    if (!Everyplay::IsRecording() || Everyplay::IsPaused() || frameNumber % kEveryNthFrame != 0) return;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (w <= 0 || h <= 0) return;
    std::vector<uint32_t> full(size_t(w) * size_t(h));
    // Four bytes per pixel make the row pitch w * 4. A failed read loses this one frame and the
    // recording goes on.
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, full.data(), w * 4) != 0) return;
    Everyplay::CaptureFrame(Downscale(full.data(), w, h, kWidth));
}

std::optional<RecordingPlayback> RecordingCapture::TakePending() {
    if (!pending_) return std::nullopt;
    RecordingPlayback playback(std::move(pending_));
    pending_.reset();
    return playback;
}

void RecordingCapture::Draw(const RecordingPlayback& playback) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const RecordedFrame* f = playback.frame();
    if (!f) return;
    // Frames of one size share the texture. A window resized while recording can give frames of
    // another size, which need a new one.
    if (!texture_ || textureWidth_ != f->width || textureHeight_ != f->height) {
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, f->width, f->height);
        textureWidth_ = f->width;
        textureHeight_ = f->height;
    }
    // After a failed creation the pointer stays null, so the next Draw tries again.
    if (!texture_) return;
    SDL_UpdateTexture(texture_, nullptr, f->pixels.data(), f->width * 4);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    DrawNote(playback.note());
}

void RecordingCapture::DrawNote(const std::string& note) {
    if (note.empty()) return;
    // Set before the attempt, so a font that can't be opened is tried once and not on every drawn
    // frame.
    if (!noteImage_ && !noteTried_) {
        noteTried_ = true;
        TTF_Font* font = TTF_WasInit() || TTF_Init() == 0 ? TTF_OpenFont(kSystemFont, kNotePixels) : nullptr;
        SDL_Surface* text = font ? TTF_RenderUTF8_Blended(font, note.c_str(), SDL_Color{255, 255, 255, 255}) : nullptr;
        if (text) noteImage_ = SDL_CreateTextureFromSurface(renderer_, text);
        if (text) SDL_FreeSurface(text);
        if (font) TTF_CloseFont(font);
    }
    if (!noteImage_) return;
    int w = 0, h = 0, outputHeight = 0;
    SDL_QueryTexture(noteImage_, nullptr, nullptr, &w, &h);
    SDL_GetRendererOutputSize(renderer_, nullptr, &outputHeight);
    // Placed from the bottom left: in a 600 pixel high output, text 20 high starts at y = 600 - 8
    // - 20 = 572, its shade at 570.
    SDL_Rect at{kNoteMargin, outputHeight - kNoteMargin - h, w, h};
    SDL_Rect shade{at.x - 4, at.y - 2, at.w + 8, at.h + 4};
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 160);
    SDL_RenderFillRect(renderer_, &shade);
    SDL_RenderCopy(renderer_, noteImage_, nullptr, &at);
}

bool RecordingCapture::ShowPending() {
    std::optional<RecordingPlayback> playback = TakePending();
    if (!playback) return true;
    Uint64 last = SDL_GetTicks64();
    while (!playback->finished()) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            // The quit event is consumed here, so the return value is how the caller learns of it.
            if (e.type == SDL_QUIT) return false;
            if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_FINGERDOWN || e.type == SDL_KEYDOWN) return true;
        }
        Draw(*playback);
        SDL_RenderPresent(renderer_);
        SDL_Delay(16);
        Uint64 now = SDL_GetTicks64();
        // Measured time drives the playback, so slow drawing skips recorded frames instead of
        // stretching the recording.
        playback->Advance(double(now - last) / 1000.0);
        last = now;
    }
    return true;
}

}  // namespace engine::host
