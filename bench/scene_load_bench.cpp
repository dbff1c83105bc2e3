// Loading a scene of the game: the frame that carries out a load of the menu (its 700 objects) and of the
// heaviest level, the scene of the frame before already loaded. The goal for the menu is 10 ms.
//
// The floor is reading the same scene file from disk into a string and parsing that with the JSON parser alone,
// making no object. (The loader keeps a parsed file while it is unchanged on disk, so the timed loads build
// from the parsed document without parsing it again.)
// Figures: medians of paired samples, a load and a parse in turn, and their ratio.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench/level_session.hpp"
#include "bench/paired.hpp"

namespace {

constexpr int kPairs = 200;

void BM_SceneLoad(benchmark::State& state, const char* scene) {
    bench::LevelSession session(0);
    session.Step();
    const engine::Manifest& manifest = engine::SceneLoader::manifest();
    const std::filesystem::path file = bench::kAssets / manifest.buildList[size_t(manifest.BuildIndex(scene))].file;
    std::vector<double> loads, parses;
    nlohmann::json document;
    for (auto _ : state) {
        double load = bench::Microseconds([&] {
            engine::SceneLoader::LoadLevel(scene);
            session.Step();
        });
        parses.push_back(bench::Microseconds([&] {
            std::ifstream in(file, std::ios::binary);
            document = nlohmann::json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
        }));
        document = nullptr;  // freed outside the timing, as the load's document is kept
        loads.push_back(load);
        state.SetIterationTime(load * 1e-6);
    }
    if (engine::SceneLoader::loadedLevelName() != scene) state.SkipWithError("the scene was not loaded");
    double load = bench::Median(loads), parse = bench::Median(parses);
    state.counters["load_ms"] = load * 1e-3;
    state.counters["parse_ms"] = parse * 1e-3;
    state.counters["load/parse"] = load / parse;
}
BENCHMARK_CAPTURE(BM_SceneLoad, menu, "Menu")->UseManualTime()->Iterations(kPairs)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SceneLoad, level8, "Level8")->UseManualTime()->Iterations(kPairs)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
