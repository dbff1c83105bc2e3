// Loading a scene of the game: the frame that carries out a load of the menu (its 700 objects) and of the
// heaviest level, the scene of the frame before already loaded. The goal for the menu is 10 ms.
#include <benchmark/benchmark.h>

#include "bench/level_session.hpp"

namespace {

void BM_SceneLoad(benchmark::State& state, const char* scene) {
    bench::LevelSession session(0);
    session.Step();
    for (auto _ : state) {
        engine::SceneLoader::LoadLevel(scene);
        session.Step();
    }
}
BENCHMARK_CAPTURE(BM_SceneLoad, menu, "Menu")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SceneLoad, level8, "Level8")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
