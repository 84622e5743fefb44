// Generating one floor headless with drawing on: the wall-clock time of the
// whole floor and the mean time per generation frame.
#include <benchmark/benchmark.h>

#include <chrono>

#include "../harness.h"
#include "asset_ids.h"

namespace vintra {
namespace {

using enum Var;

void BM_GenerateFloor(benchmark::State& state) {
    int64_t seed = 1;
    double frames = 0, floors = 0;
    for (auto _ : state) {
        test::Game game;
        auto& w = game.start(seed++);
        game.platform().draw_every_frame(true);
        while (of(obj_randun_controller)[gen_loading].get()) {
            w.frame();
            ++frames;
        }
        ++floors;
    }
    state.counters["frames_per_floor"] = frames / floors;
    state.counters["us_per_frame"] =
        benchmark::Counter(frames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GenerateFloor)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vintra
