// The shell playing the first level headless, as CI plays it: start-up, scene load, the first touch and the
// flight to the goal, with no drawing. Frames per second of game time is the figure to watch.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/debug.hpp"
#include "engine/host/host_app.hpp"

namespace {

namespace fs = std::filesystem;

struct Scratch {
    fs::path folder = fs::temp_directory_path() / ("ambrix_bench_" + std::to_string(::getpid()));
    Scratch() {
        fs::create_directories(folder);
        std::ofstream(folder / "touch.input") << R"({"time": 0.5, "phase": "down", "screen": [640, 360]})" "\n"
                                              << R"({"time": 0.6, "phase": "up"})" "\n";
    }
    ~Scratch() { fs::remove_all(folder); }
};

void BM_HeadlessLevelRun(benchmark::State& state) {
    Scratch scratch;
    engine::Debug::SetStderrEnabled(false);
    const int frames = int(state.range(0));
    for (auto _ : state) {
        fs::remove_all(scratch.folder / "user");
        engine::host::Options options;
        options.dataDir = AMBRIX_SOURCE_DIR "/assets";
        options.userDir = (scratch.folder / "user").string();
        options.headless = true;
        options.level = 1;
        options.frames = frames;
        options.fixedDt = 0.02f;
        options.inputFile = (scratch.folder / "touch.input").string();
        std::ostringstream err;
        if (engine::host::RunHost(options, scratch.folder, err) != 0) state.SkipWithError(err.str().c_str());
    }
    state.counters["frames/s"] = benchmark::Counter(double(frames) * double(state.iterations()),
                                                    benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessLevelRun)->Arg(1)->Arg(400)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
