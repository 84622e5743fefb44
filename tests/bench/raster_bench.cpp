// Cost of a dungeon frame in the drawing layer: 500 sprites on the 640 x 360
// application surface, and the room-sized lighting layer repainted (filled
// dark, four pools cut out under subtraction) and laid over the view at 0.9.
// Target: the whole frame in 2 ms or less; read the median of the repetitions.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/raster.h"
#include "raster_scene.h"

namespace vintra::engine {
namespace {

constexpr int kRoom = 2048;
constexpr uint32_t kDark = 43 | 42 << 8 | 71 << 16;
constexpr uint32_t kWhite = 0xFFFFFF;

struct Scene {
    Image sprite = make_sprite();
    std::vector<float> xs, ys;
    Surface frame{kViewW, kViewH};
    Surface light{kRoom, kRoom};
    Scene() { sprite_positions(xs, ys); }
    void sprites() {
        frame.clear(kFloor, 1);
        const Target view{&frame, kViewX, kViewY};
        for (size_t i = 0; i < xs.size(); ++i)
            draw_image(view, sprite, 0, 0, xs[i], ys[i], 1, 1, 0, kWhite, 1, Paint{});
    }
    void lighting() {
        const Target room{&light};
        draw_rectangle(room, 0, 0, kRoom, kRoom, false, kDark, 1, Paint{});
        const Paint cut{kBlendSubtract};
        draw_circle(room, kViewX + 320, kViewY + 180, 100, false, 24, kDark, 0.5f, cut);
        draw_circle(room, kViewX + 300, kViewY + 200, 100, false, 24, kWhite, 1, cut);
        draw_circle(room, kViewX + 100, kViewY + 90, 100, false, 24, kWhite, 1, cut);
        draw_circle(room, kViewX + 560, kViewY + 300, 100, false, 24, kWhite, 1, cut);
        draw_surface({&frame, kViewX, kViewY}, light, 0, 0, 1, 1, kWhite, 0.9f, Paint{});
    }
};

void BM_Frame(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        scene.sprites();
        scene.lighting();
        benchmark::DoNotOptimize(scene.frame.pixel(320, 180));
    }
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_Sprites(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        scene.sprites();
        benchmark::DoNotOptimize(scene.frame.pixel(320, 180));
    }
}
BENCHMARK(BM_Sprites)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_Lighting(benchmark::State& state) {
    Scene scene;
    scene.frame.clear(kFloor, 1);
    for (auto _ : state) {
        scene.lighting();
        benchmark::DoNotOptimize(scene.frame.pixel(320, 180));
    }
}
BENCHMARK(BM_Lighting)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// For comparison: the same sprites turned and scaled, through the general path.
void BM_RotatedSprites(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        scene.frame.clear(kFloor, 1);
        const Target view{&scene.frame, kViewX, kViewY};
        for (size_t i = 0; i < scene.xs.size(); ++i)
            draw_image(view, scene.sprite, 16, 16, scene.xs[i], scene.ys[i], 1.5f, -1.5f, float(i % 360),
                       0xC0E0FF, 0.8f, Paint{});
        benchmark::DoNotOptimize(scene.frame.pixel(320, 180));
    }
}
BENCHMARK(BM_RotatedSprites)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace vintra::engine
