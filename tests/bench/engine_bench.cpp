// Frames per second of the headless runner with 1,000 instances that have
// step handlers: the engine's own overhead per frame.
#include <benchmark/benchmark.h>

#include "../harness.h"
#include "asset_ids.h"

namespace vintra {
namespace {

using enum Var;

void BM_ThousandSteppingInstances(benchmark::State& state) {
    test::Game game;
    game.replace("gml_Object_obj_bone_Step_0", [](Instance& self, Instance&) { self[timer] += 1; });
    game.replace("gml_Object_obj_bone_Create_0", [](Instance&, Instance&) {});
    game.replace("gml_Object_obj_bone_Draw_0", [](Instance&, Instance&) {});
    auto& w = game.start();
    // Only the thousand bones run: the dungeon room's own kinds are taken away.
    for (const auto& p : w.instances())
        if (p->object_index != obj_persistent) instance_destroy(*p);
    for (int i = 0; i < 1000; ++i) instance_create(32 + (i % 60) * 32, 32 + (i / 60) * 32, obj_bone);
    w.frame();
    for (auto _ : state) w.frame();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ThousandSteppingInstances)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vintra
