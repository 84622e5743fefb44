// The window's pacing alone: how many steps a second it lets through at a
// room speed, and what its waiting costs the CPU (the CPU column, against the
// real time of a step), at the highest speed and at the usual 60.
#include <benchmark/benchmark.h>

#include "platform/sdl2/sdl_platform.h"

namespace vintra {
namespace {

void BM_Pace(benchmark::State& state) {
    sdl2::SdlPlatform platform;
    for (auto _ : state) platform.pace(static_cast<double>(state.range(0)));
    state.counters["steps_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Pace)->Arg(9999)->Arg(60)->UseRealTime()->MinTime(2.0);

}  // namespace
}  // namespace vintra
