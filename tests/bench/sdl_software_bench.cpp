// The peer: the scenes of BM_Sprites and BM_RotatedSprites drawn through
// SDL2's software renderer onto a surface (no window), so that one run shows
// ours and SDL's side by side. SDL turns clockwise, ours counter-clockwise,
// and a negative y scale is SDL's vertical flip.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <vector>

#include "raster_scene.h"

namespace vintra::engine {
namespace {

struct SdlScene {
    Image sprite = make_sprite();
    std::vector<float> xs, ys;
    SDL_Surface* target = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;

    SdlScene() {
        sprite_positions(xs, ys);
        target = SDL_CreateRGBSurfaceWithFormat(0, kViewW, kViewH, 32, SDL_PIXELFORMAT_ABGR8888);
        renderer = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
        SDL_Surface* image = SDL_CreateRGBSurfaceWithFormatFrom(sprite.pixels.data(), sprite.width, sprite.height,
                                                                32, sprite.width * 4, SDL_PIXELFORMAT_ABGR8888);
        if (renderer && image) texture = SDL_CreateTextureFromSurface(renderer, image);
        SDL_FreeSurface(image);
        if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
    ~SdlScene() {
        if (texture) SDL_DestroyTexture(texture);
        if (renderer) SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(target);
    }
    bool ready(benchmark::State& state) const {
        if (!texture) state.SkipWithError(SDL_GetError());
        return texture != nullptr;
    }
    void clear() {
        SDL_SetRenderDrawColor(renderer, kFloor & 255, (kFloor >> 8) & 255, (kFloor >> 16) & 255, 255);
        SDL_RenderClear(renderer);
    }
    // Waits for the queued draws and reads a pixel, as our benchmarks do.
    uint32_t finish() {
        SDL_RenderFlush(renderer);
        return static_cast<const uint32_t*>(target->pixels)[180 * (target->pitch / 4) + 320];
    }
};

void BM_Sprites_SdlSoftware(benchmark::State& state) {
    SdlScene scene;
    if (!scene.ready(state)) return;
    SDL_SetTextureColorMod(scene.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(scene.texture, 255);
    for (auto _ : state) {
        scene.clear();
        for (size_t i = 0; i < scene.xs.size(); ++i) {
            const SDL_Rect at{int(scene.xs[i] - kViewX), int(scene.ys[i] - kViewY), 32, 32};
            SDL_RenderCopy(scene.renderer, scene.texture, nullptr, &at);
        }
        benchmark::DoNotOptimize(scene.finish());
    }
}
BENCHMARK(BM_Sprites_SdlSoftware)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// Tint 0xC0E0FF (red 255, green 224, blue 192) at alpha 0.8, scale 1.5 and
// -1.5 about the sprite's centre.
void BM_RotatedSprites_SdlSoftware(benchmark::State& state) {
    SdlScene scene;
    if (!scene.ready(state)) return;
    SDL_SetTextureColorMod(scene.texture, 255, 224, 192);
    SDL_SetTextureAlphaMod(scene.texture, 204);
    const SDL_FPoint centre{24, 24};
    for (auto _ : state) {
        scene.clear();
        for (size_t i = 0; i < scene.xs.size(); ++i) {
            const SDL_FRect at{scene.xs[i] - kViewX - 24, scene.ys[i] - kViewY - 24, 48, 48};
            SDL_RenderCopyExF(scene.renderer, scene.texture, nullptr, &at, -double(i % 360), &centre,
                              SDL_FLIP_VERTICAL);
        }
        benchmark::DoNotOptimize(scene.finish());
    }
}
BENCHMARK(BM_RotatedSprites_SdlSoftware)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace vintra::engine
