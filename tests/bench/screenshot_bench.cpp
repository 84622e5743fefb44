// A screenshot of a frame in play: the frame as the window shows it, encoded
// as the PNG that --screenshot writes.
#include <benchmark/benchmark.h>

#include "../harness.h"
#include "asset_ids.h"
#include "engine/draw.h"
#include "engine/png.h"

namespace vintra {
namespace {

void BM_Screenshot(benchmark::State& state) {
    test::Game game;
    auto& w = game.start(1);
    while (of(obj_randun_controller)[Var::gen_loading].get()) w.frame();
    game.platform().draw_every_frame(true);
    game.frames(120);
    const engine::Image& frame = w.renderer().frame_image();
    size_t bytes = 0;
    for (auto _ : state) {
        std::vector<uint8_t> png = engine::encode_png(frame);
        bytes = png.size();
        benchmark::DoNotOptimize(png.data());
    }
    state.counters["png_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_Screenshot)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vintra
