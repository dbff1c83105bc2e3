// The software drawing of a whole frame at 1136x640, as the headless shell draws its screenshots: the heaviest
// level in plain flight and the menu. The goal is 5 ms a frame.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include "bench/level_session.hpp"
#include "engine/host/scene_renderer.hpp"

namespace {

constexpr int kWidth = 1136, kHeight = 640;

// Level 0 is the menu; frames are played first, so the scene is seen as a player sees it then.
struct Shown {
    int level;
    int frames;
};
const Shown kShown[] = {{8, 60}, {0, 30}};

void BM_SoftwareDrawing(benchmark::State& state, Shown shown) {
    bench::LevelSession session(shown.level, kWidth, kHeight);
    session.Step(shown.frames);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    {
        engine::host::SceneRenderer drawer(renderer);
        drawer.Draw();  // textures and texts are made on first use
        for (auto _ : state) drawer.Draw();
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

const bool kRegistered = [] {
    for (const Shown& s : kShown)
        benchmark::RegisterBenchmark(s.level > 0 ? ("SoftwareDrawing/level" + std::to_string(s.level)).c_str()
                                                 : "SoftwareDrawing/menu",
                                     BM_SoftwareDrawing, s)
            ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
