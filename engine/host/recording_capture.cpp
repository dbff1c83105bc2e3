#include "engine/host/recording_capture.hpp"

#include <algorithm>
#include <vector>

namespace engine::host {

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
    Everyplay::SetPlayer([this](const RecordingSession& session) { pending_ = session; });
}

RecordingCapture::~RecordingCapture() { Everyplay::SetPlayer(nullptr); }

void RecordingCapture::Capture(int frameNumber) {
    if (!Everyplay::IsRecording() || Everyplay::IsPaused() || frameNumber % kEveryNthFrame != 0) return;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (w <= 0 || h <= 0) return;
    std::vector<uint32_t> full(size_t(w) * size_t(h));
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, full.data(), w * 4) != 0) return;
    Everyplay::CaptureFrame(Downscale(full.data(), w, h, kWidth));
}

bool RecordingCapture::ShowPending() {
    RecordingSession session = std::move(*pending_);
    pending_.reset();
    if (session.frames.empty()) return true;
    const RecordedFrame& first = session.frames.front();
    SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, first.width, first.height);
    if (!texture) return true;
    Uint64 start = SDL_GetTicks64();
    size_t shown = 0;
    bool open = true;
    while (open && shown < session.frames.size()) {
        SDL_Event e;
        bool skip = false;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) open = false;
            if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_FINGERDOWN || e.type == SDL_KEYDOWN) skip = true;
        }
        if (skip) break;
        double elapsed = double(SDL_GetTicks64() - start) / 1000.0;
        while (shown + 1 < session.frames.size() && session.frames[shown + 1].time <= elapsed) ++shown;
        const RecordedFrame& f = session.frames[shown];
        if (f.width == first.width && f.height == first.height) SDL_UpdateTexture(texture, nullptr, f.pixels.data(), f.width * 4);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
        if (shown + 1 >= session.frames.size() && elapsed >= f.time + 0.5) break;
        SDL_Delay(16);
    }
    SDL_DestroyTexture(texture);
    return open;
}

}  // namespace engine::host
