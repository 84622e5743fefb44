// Generating one floor headless: the wall-clock time of the whole floor and
// the mean time per generation frame, with every frame rasterized (argument 1)
// or with the draw handlers run but nothing rasterized (argument 0), as for
// the frames that a window at 9999 steps a second does not show.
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
        game.platform().draw_every_frame(state.range(0) != 0);
        while (of(obj_randun_controller)[gen_loading].get()) {
            w.frame();
            ++frames;
        }
        ++floors;
    }
    state.counters["frames_per_floor"] = frames / floors;
    state.counters["us_per_frame"] =
        benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GenerateFloor)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vintra
