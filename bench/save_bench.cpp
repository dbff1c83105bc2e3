// The frame in which a level is won saves the preferences three times and the social record four times.
// Written on the frame, those seven atomic writes (each with two fsyncs) would cost it several milliseconds;
// handed to the engine's file writer they are one write per file after the frame. The floor is the same pair
// of frames of the same world without the saves and reports; each sample is the longer frame of a pair.
// Figures: the median and the longest frame, with the saves and without, and their ratios. The goal is that the
// longest frame with the saves stays under 4 ms of wall time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/paired.hpp"
#include "engine/core/debug.hpp"
#include "engine/core/file_writer.hpp"
#include "engine/core/user_folder.hpp"
#include "engine/core/world.hpp"
#include "engine/kits/social.hpp"
#include "engine/prefs/player_prefs.hpp"

namespace {

namespace fs = std::filesystem;
constexpr int kPairs = 400;

struct Scratch {
    fs::path folder = fs::temp_directory_path() / ("ambrix_save_bench_" + std::to_string(::getpid()));
    Scratch() {
        fs::create_directories(folder);
        engine::UserFolder::Set(folder);
        engine::PlayerPrefs::UseFile(folder / "prefs.json");
        for (int i = 0; i < 300; ++i) engine::PlayerPrefs::SetInt("record" + std::to_string(i), i);
    }
    ~Scratch() {
        engine::FileWriter::Flush();
        engine::PlayerPrefs::UseFile({});
        engine::UserFolder::Set({});
        fs::remove_all(folder);
    }
};

// The longest of a pair of frames, the calls made before the first counted in it, in microseconds of wall time.
template <class BeforeFirst>
double LongerFrame(engine::World& world, BeforeFirst beforeFirst) {
    double first = bench::Microseconds([&] {
        beforeFirst();
        world.Step(0.02f);
    });
    return std::max(first, bench::Microseconds([&] { world.Step(0.02f); }));
}

// What a won level's frames do now: three saves of the preferences and four reports to the social record,
// whose results (and saves) arrive on the next frame. Paired with the same two frames of the same world
// without them, the floor.
void BM_LevelWonFrames(benchmark::State& state) {
    engine::Debug::SetStderrEnabled(false);
    Scratch scratch;
    engine::World world;
    engine::Social::Reset();
    engine::Social::localUser().Authenticate(nullptr);
    world.Run(2, 0.02f);
    const long writesBefore = engine::FileWriter::WritesStarted();
    std::vector<double> won, plain;
    int n = 0;
    for (auto _ : state) {
        double frame = LongerFrame(world, [&] {
            for (int save = 0; save < 3; ++save) {
                engine::PlayerPrefs::SetInt("best", n + save);
                engine::PlayerPrefs::Save();
            }
            for (int report = 0; report < 4; ++report)
                engine::Social::ReportProgress("achievement" + std::to_string(report), double(n % 100), nullptr);
        });
        engine::FileWriter::Flush();  // the writes finish between the samples, as between levels
        plain.push_back(LongerFrame(world, [] {}));
        won.push_back(frame);
        state.SetIterationTime(frame * 1e-6);
        ++n;
    }
    if (engine::FileWriter::WritesStarted() - writesBefore != 2L * n)
        state.SkipWithError("the saves were not written once per file and pair");
    double wonFrame = bench::Median(won), plainFrame = bench::Median(plain);
    double wonMax = *std::max_element(won.begin(), won.end()), plainMax = *std::max_element(plain.begin(), plain.end());
    state.counters["frame_ms"] = wonFrame * 1e-3;
    state.counters["plain_frame_ms"] = plainFrame * 1e-3;
    state.counters["frame/plain"] = wonFrame / plainFrame;
    state.counters["frame_ms_max"] = wonMax * 1e-3;
    state.counters["plain_frame_ms_max"] = plainMax * 1e-3;
    state.counters["max/plain_max"] = wonMax / plainMax;
}
BENCHMARK(BM_LevelWonFrames)->UseManualTime()->Iterations(kPairs)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
