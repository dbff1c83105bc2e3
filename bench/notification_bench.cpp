// A broadcast of the notification hub to N listeners against its floor, a plain loop calling N std::function
// listeners that do the same work. Both run in turn in one benchmark; the figures are medians of the pairs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "bench/paired.hpp"
#include "engine/core/world.hpp"
#include "game/core/notification_manager.hpp"

namespace {

class Listener : public engine::Script {
public:
    long heard = 0;
    void Heard(engine::Component*) { ++heard; }
};

constexpr int kSamples = 200;
constexpr long kCallsPerSample = 20000;  // listener calls in one timed sample, so the clock's cost is small

void BM_HubBroadcast(benchmark::State& state) {
    engine::Debug::SetStderrEnabled(false);
    engine::World world;
    auto* hub = engine::GameObject::Create("hub")->AddComponent<game::NotificationManager>();
    std::vector<std::function<void(engine::Component*)>> plain;
    Listener* last = nullptr;
    for (int i = 0; i < state.range(0); ++i) {
        last = engine::GameObject::Create("listener")->AddComponent<Listener>();
        hub->AddListener("Heard", game::NotificationManager::NotificationAction::Of(last, &Listener::Heard));
        plain.emplace_back([last](engine::Component* sender) { last->Heard(sender); });
    }
    const long repeats = std::max(1L, kCallsPerSample / long(state.range(0)));
    std::vector<double> broadcasts, loops;
    for (auto _ : state) {
        double total = 0;
        for (int sample = 0; sample < kSamples; ++sample) {
            double broadcast = bench::Microseconds([&] {
                for (long r = 0; r < repeats; ++r) hub->Broadcast("Heard", hub);
            });
            loops.push_back(bench::Microseconds([&] {
                for (long r = 0; r < repeats; ++r)
                    for (auto& listener : plain) listener(hub);
            }) / double(repeats));
            broadcasts.push_back(broadcast / double(repeats));
            total += broadcast;
        }
        state.SetIterationTime(total * 1e-6);
    }
    if (last->heard != 2 * repeats * long(broadcasts.size())) state.SkipWithError("a listener was not called");
    double broadcast = bench::Median(broadcasts), loop = bench::Median(loops);
    state.counters["broadcast_us"] = broadcast;
    state.counters["loop_us"] = loop;
    state.counters["broadcast/loop"] = broadcast / loop;
}
BENCHMARK(BM_HubBroadcast)->Arg(10)->Arg(100)->Arg(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
