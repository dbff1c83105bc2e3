// The software drawing of a whole frame at 1136x640, as the headless shell draws its screenshots: the heaviest
// level in plain flight and the menu. The goal is 5 ms a frame.
//
// The floor is the very same picture put through the same SDL software renderer with no engine work: every SDL
// call one drawing of the frame makes (clear, colours, blend modes, clip rectangles, filled rectangles and the
// triangle lists with their vertices in screen pixels) is recorded once, and each sample plays the recording back
// straight to SDL. The recording is taken by standing in for those SDL functions in this program; each stand-in
// notes the call while recording and always passes it on to SDL's own. Before timing, the picture played back is
// checked to be the engine's pixel for pixel.
// Figures: medians of paired samples, a drawing and a playback in turn, and their ratio.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <dlfcn.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/level_session.hpp"
#include "bench/paired.hpp"
#include "engine/host/scene_renderer.hpp"

namespace {

constexpr int kWidth = 1136, kHeight = 640;
constexpr int kPairs = 200;

// Level 0 is the menu; frames are played first, so the scene is seen as a player sees it then.
struct Shown {
    int level;
    int frames;
};
const Shown kShown[] = {{8, 60}, {0, 30}};

// One SDL call of a drawing, with what it was given; a triangle list's vertices and indices are in the
// recording's own lists.
struct Call {
    enum Kind { Clear, DrawColor, DrawBlend, ClipRect, FillRect, TextureBlend, Geometry } kind;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_Color color{};
    SDL_Rect rect{};
    bool hasRect = false;  // a clip or fill without a rectangle takes the whole target
    int firstVertex = 0, vertices = 0, firstIndex = 0, indices = 0;
};

struct Recording {
    std::vector<Call> calls;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;

    int Triangles() const {
        int triangles = 0;
        for (const Call& c : calls)
            if (c.kind == Call::Geometry) triangles += (c.indices ? c.indices : c.vertices) / 3;
        return triangles;
    }
    void Play() const;  // straight to SDL, through the stand-ins as the engine's calls go
};

Recording* recording = nullptr;  // set while a drawing is being recorded

void Note(Call call) {
    if (recording) recording->calls.push_back(call);
}

// SDL's own function of that name.
template <class Function>
Function Sdl(const char* name) {
    void* found = dlsym(RTLD_NEXT, name);
    if (!found) throw std::runtime_error(std::string("SDL has no ") + name);
    return reinterpret_cast<Function>(found);
}

const auto sdlRenderClear = Sdl<int (*)(SDL_Renderer*)>("SDL_RenderClear");
const auto sdlSetRenderDrawColor = Sdl<int (*)(SDL_Renderer*, Uint8, Uint8, Uint8, Uint8)>("SDL_SetRenderDrawColor");
const auto sdlSetRenderDrawBlendMode = Sdl<int (*)(SDL_Renderer*, SDL_BlendMode)>("SDL_SetRenderDrawBlendMode");
const auto sdlRenderSetClipRect = Sdl<int (*)(SDL_Renderer*, const SDL_Rect*)>("SDL_RenderSetClipRect");
const auto sdlRenderFillRect = Sdl<int (*)(SDL_Renderer*, const SDL_Rect*)>("SDL_RenderFillRect");
const auto sdlSetTextureBlendMode = Sdl<int (*)(SDL_Texture*, SDL_BlendMode)>("SDL_SetTextureBlendMode");
const auto sdlRenderGeometry =
    Sdl<int (*)(SDL_Renderer*, SDL_Texture*, const SDL_Vertex*, int, const int*, int)>("SDL_RenderGeometry");

}  // namespace

// The stand-ins: the calls of this program, the engine's drawing among them, reach these before SDL.
extern "C" {

int SDL_RenderClear(SDL_Renderer* renderer) {
    Note({.kind = Call::Clear, .renderer = renderer});
    return sdlRenderClear(renderer);
}

int SDL_SetRenderDrawColor(SDL_Renderer* renderer, Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
    Note({.kind = Call::DrawColor, .renderer = renderer, .color = {r, g, b, a}});
    return sdlSetRenderDrawColor(renderer, r, g, b, a);
}

int SDL_SetRenderDrawBlendMode(SDL_Renderer* renderer, SDL_BlendMode blend) {
    Note({.kind = Call::DrawBlend, .renderer = renderer, .blend = blend});
    return sdlSetRenderDrawBlendMode(renderer, blend);
}

int SDL_RenderSetClipRect(SDL_Renderer* renderer, const SDL_Rect* rect) {
    Note({.kind = Call::ClipRect, .renderer = renderer, .rect = rect ? *rect : SDL_Rect{}, .hasRect = rect != nullptr});
    return sdlRenderSetClipRect(renderer, rect);
}

int SDL_RenderFillRect(SDL_Renderer* renderer, const SDL_Rect* rect) {
    Note({.kind = Call::FillRect, .renderer = renderer, .rect = rect ? *rect : SDL_Rect{}, .hasRect = rect != nullptr});
    return sdlRenderFillRect(renderer, rect);
}

int SDL_SetTextureBlendMode(SDL_Texture* texture, SDL_BlendMode blend) {
    Note({.kind = Call::TextureBlend, .texture = texture, .blend = blend});
    return sdlSetTextureBlendMode(texture, blend);
}

int SDL_RenderGeometry(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Vertex* vertices, int numVertices,
                       const int* indices, int numIndices) {
    if (recording) {
        Note({.kind = Call::Geometry,
              .renderer = renderer,
              .texture = texture,
              .firstVertex = int(recording->vertices.size()),
              .vertices = numVertices,
              .firstIndex = int(recording->indices.size()),
              .indices = indices ? numIndices : 0});
        recording->vertices.insert(recording->vertices.end(), vertices, vertices + numVertices);
        if (indices) recording->indices.insert(recording->indices.end(), indices, indices + numIndices);
    }
    return sdlRenderGeometry(renderer, texture, vertices, numVertices, indices, numIndices);
}

}  // extern "C"

namespace {

void Recording::Play() const {
    for (const Call& c : calls) {
        switch (c.kind) {
            case Call::Clear: SDL_RenderClear(c.renderer); break;
            case Call::DrawColor: SDL_SetRenderDrawColor(c.renderer, c.color.r, c.color.g, c.color.b, c.color.a); break;
            case Call::DrawBlend: SDL_SetRenderDrawBlendMode(c.renderer, c.blend); break;
            case Call::ClipRect: SDL_RenderSetClipRect(c.renderer, c.hasRect ? &c.rect : nullptr); break;
            case Call::FillRect: SDL_RenderFillRect(c.renderer, c.hasRect ? &c.rect : nullptr); break;
            case Call::TextureBlend: SDL_SetTextureBlendMode(c.texture, c.blend); break;
            case Call::Geometry:
                SDL_RenderGeometry(c.renderer, c.texture, vertices.data() + c.firstVertex, c.vertices,
                                   c.indices ? indices.data() + c.firstIndex : nullptr, c.indices);
                break;
        }
    }
}

std::vector<Uint8> Pixels(const SDL_Surface* target) {
    const auto* first = static_cast<const Uint8*>(target->pixels);
    return {first, first + size_t(target->pitch) * size_t(target->h)};
}

void BM_SoftwareDrawing(benchmark::State& state, Shown shown) {
    bench::LevelSession session(shown.level, kWidth, kHeight);
    session.Step(shown.frames);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    {
        engine::host::SceneRenderer drawer(renderer);
        drawer.Draw();  // textures and texts are made on first use
        Recording taken;
        recording = &taken;
        drawer.Draw();
        recording = nullptr;
        std::vector<Uint8> drawn = Pixels(target);
        std::memset(target->pixels, 0x5a, drawn.size());
        taken.Play();
        if (Pixels(target) != drawn) state.SkipWithError("the playback draws another picture than the engine");

        std::vector<double> drawings, playbacks;
        for (auto _ : state) {
            double drawing = bench::Microseconds([&] { drawer.Draw(); });
            playbacks.push_back(bench::Microseconds([&] { taken.Play(); }));
            drawings.push_back(drawing);
            state.SetIterationTime(drawing * 1e-6);
        }
        double drawing = bench::Median(drawings), playback = bench::Median(playbacks);
        state.counters["draw_ms"] = drawing * 1e-3;
        state.counters["playback_ms"] = playback * 1e-3;
        state.counters["draw/playback"] = drawing / playback;
        state.counters["triangles"] = taken.Triangles();
        state.counters["sdl_calls"] = double(taken.calls.size());
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

const bool kRegistered = [] {
    for (const Shown& s : kShown)
        benchmark::RegisterBenchmark(s.level > 0 ? ("SoftwareDrawing/level" + std::to_string(s.level)).c_str()
                                                 : "SoftwareDrawing/menu",
                                     BM_SoftwareDrawing, s)
            ->UseManualTime()
            ->Iterations(kPairs)
            ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
