// Showing each finished frame at a whole scale, letterboxed: through SDL's
// renderer on real graphics hardware, or scaled by our own code into the
// window's surface where the renderer would be a software GL.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <type_traits>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "platform/sdl2/sdl_platform.h"

namespace vintra::sdl2 {
namespace {

// How long the child asking about the renderer may take before the game goes on without it.
constexpr int kProbeTimeoutMs = 5000;
constexpr unsigned kGlRenderer = 0x1F01;  // GL_RENDERER

// A GL that draws on the CPU: scaling the frame through it costs several
// cores' worth of threads and far more memory than scaling it ourselves.
bool software_gl(std::string_view renderer) {
    for (std::string_view name : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast", "SWR"})
        if (renderer.find(name) != std::string_view::npos) return true;
    return false;
}

// In the child: whether SDL's renderer would run on real hardware.
bool renderer_on_hardware() {
    if (!choose_video_drivers() || SDL_Init(SDL_INIT_VIDEO) != 0) return false;
    SDL_Window* window = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN);
    if (!window) return false;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    SDL_RendererInfo info;
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE)) return false;
    if (std::string_view(info.name).substr(0, 6) != "opengl") return true;
    using GetString = const unsigned char* (*)(unsigned);
    auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = get_string ? get_string(kGlRenderer) : nullptr;
    return name && !software_gl(reinterpret_cast<const char*>(name));
}

// Asked in a child process: a GL driver, once loaded, stays resident (some
// 75 MiB for llvmpipe) even after SDL unloads it. The child says 'h' for
// hardware; anything else, a crash or a hang included, means the surface.
bool probe_hardware() {
    int fds[2];
    if (pipe(fds) != 0) return false;
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        // What the GL driver says on its way belongs to no one.
        if (int null = open("/dev/null", O_WRONLY); null >= 0) dup2(null, STDERR_FILENO);
        char verdict = renderer_on_hardware() ? 'h' : 's';
        ssize_t written = write(fds[1], &verdict, 1);
        _exit(written == 1 ? 0 : 1);
    }
    close(fds[1]);
    char verdict = 0;
    if (pid > 0) {
        pollfd ready{fds[0], POLLIN, 0};
        int n;
        while ((n = poll(&ready, 1, kProbeTimeoutMs)) < 0 && errno == EINTR) {
        }
        if (n <= 0 || read(fds[0], &verdict, 1) != 1) kill(pid, SIGKILL);
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    close(fds[0]);
    return verdict == 'h';
}

// One row of the frame, each pixel packed into the surface's format and
// repeated `scale` times. Packed first, apart: that loop runs on SIMD lanes.
template <typename Pixel>
void scale_row(const uint32_t* src, int width, int scale, const SDL_PixelFormat& f, Pixel* packed, uint8_t* out) {
    const uint32_t rl = f.Rloss, gl = f.Gloss, bl = f.Bloss, rs = f.Rshift, gs = f.Gshift, bs = f.Bshift;
    // The window shows the frame opaque, as the renderer does.
    const uint32_t opaque = f.Amask;
    for (int x = 0; x < width; ++x) {
        uint32_t p = src[x];
        packed[x] = static_cast<Pixel>(((p & 0xFF) >> rl) << rs | ((p >> 8 & 0xFF) >> gl) << gs |
                                       ((p >> 16 & 0xFF) >> bl) << bs | opaque);
    }
    // The usual scales are known when compiled, so that the repeats run on SIMD lanes too.
    auto repeat = [&]<int Known>(std::integral_constant<int, Known>) {
        const int k = Known ? Known : scale;
        auto* dst = reinterpret_cast<Pixel*>(out);
        for (int x = 0; x < width; ++x)
            for (int i = 0; i < k; ++i) dst[x * k + i] = packed[x];
    };
    switch (scale) {
    case 1: repeat(std::integral_constant<int, 1>{}); break;
    case 2: repeat(std::integral_constant<int, 2>{}); break;
    case 3: repeat(std::integral_constant<int, 3>{}); break;
    default: repeat(std::integral_constant<int, 0>{}); break;
    }
}

// The window's pixels are written once a frame and read only by the display
// server: streaming stores skip reading them into the cache first.
void stream_row(uint8_t* dst, const uint8_t* src, size_t bytes) {
#ifdef __SSE2__
    size_t head = std::min(bytes, (16 - reinterpret_cast<uintptr_t>(dst) % 16) % 16);
    std::memcpy(dst, src, head);
    size_t i = head;
    for (; i + 16 <= bytes; i += 16)
        _mm_stream_si128(reinterpret_cast<__m128i*>(dst + i), _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)));
    std::memcpy(dst + i, src + i, bytes - i);
#else
    std::memcpy(dst, src, bytes);
#endif
}

}  // namespace

Presentation choose_presentation() {
    if (const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER); driver && *driver)
        return SDL_strcasecmp(driver, "software") == 0 ? Presentation::Surface : Presentation::Renderer;
    return probe_hardware() ? Presentation::Renderer : Presentation::Surface;
}

void SdlPlatform::output_size(int& w, int& h) const {
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
    else SDL_GetWindowSizeInPixels(window_, &w, &h);
}

SDL_Rect SdlPlatform::frame_rect() const {
    int out_w = 0, out_h = 0;
    output_size(out_w, out_h);
    int w = std::max(frame_w_, 1), h = std::max(frame_h_, 1);
    // Only a fullscreen display smaller than the frame shows its middle at one to one.
    int scale = std::max(1, std::min(out_w / w, out_h / h));
    return {(out_w - w * scale) / 2, (out_h - h * scale) / 2, w * scale, h * scale};
}

void SdlPlatform::present(int64_t frame, const engine::Image& image) {
    if (!window_ || image.width <= 0 || image.height <= 0) return;
    if (image.width != frame_w_ || image.height != frame_h_) {
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = nullptr;
        frame_w_ = image.width;
        frame_h_ = image.height;
        resend_window_ = true;
        barred_w_ = 0;
        floor_window_size();
    }
    if (renderer_) present_renderer(image);
    else present_surface(image);
    // The game sets its caption every step; the window takes it with the frames it shows.
    if (caption_ != shown_caption_) {
        SDL_SetWindowTitle(window_, caption_.c_str());
        shown_caption_ = caption_;
    }
}

void SdlPlatform::present_renderer(const engine::Image& image) {
    if (!texture_) {
        // 0xAABBGGRR pixels: a packed format reads the same on any byte order.
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING,
                                     image.width, image.height);
        if (!texture_) fail("cannot make the frame texture");
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    }
    SDL_UpdateTexture(texture_, nullptr, image.pixels.data(), image.width * 4);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_Rect dst = frame_rect();
    SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
    SDL_RenderPresent(renderer_);
}

// Nearest neighbour at the whole scale, straight into the window's pixels.
// The bars are painted when the surface changes size; otherwise only the
// frame's rectangle is sent to the display.
void SdlPlatform::present_surface(const engine::Image& image) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) fail("cannot reach the window's pixels");
    const SDL_PixelFormat& format = *surface->format;
    const int bpp = format.BytesPerPixel;
    if (bpp != 2 && bpp != 4) {
        SDL_SetError("the window's pixels are %d bytes each", bpp);
        fail("cannot show the frame");
    }
    SDL_Rect to = frame_rect();
    SDL_Rect all{0, 0, surface->w, surface->h}, shown;
    if (!SDL_IntersectRect(&to, &all, &shown)) return;
    if (surface->w != barred_w_ || surface->h != barred_h_) {
        SDL_FillRect(surface, nullptr, SDL_MapRGB(&format, 0, 0, 0));
        barred_w_ = surface->w;
        barred_h_ = surface->h;
        resend_window_ = true;
    }
    const int scale = to.w / image.width;
    // A frame wider than the display is scaled aside and shown in part.
    scaled_row_.resize(static_cast<size_t>(to.w) * bpp);
    packed_row_.resize(static_cast<size_t>(image.width));
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) fail("cannot reach the window's pixels");
    auto at = [&](int y) {
        return static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch +
               static_cast<size_t>(shown.x) * bpp;
    };
    const size_t span = static_cast<size_t>(shown.w) * bpp;
    // Each row of the frame is scaled once, then streamed to each of its rows on show.
    for (int y = shown.y; y < shown.y + shown.h;) {
        int row = (y - to.y) / scale;
        const uint32_t* src = image.pixels.data() + static_cast<size_t>(row) * image.width;
        uint8_t* scaled = scaled_row_.data();
        if (bpp == 4) scale_row(src, image.width, scale, format, packed_row_.data(), scaled);
        else scale_row(src, image.width, scale, format, reinterpret_cast<uint16_t*>(packed_row_.data()), scaled);
        const uint8_t* first = scaled + static_cast<size_t>(shown.x - to.x) * bpp;
        for (int end = std::min(to.y + (row + 1) * scale, shown.y + shown.h); y < end; ++y)
            stream_row(at(y), first, span);
    }
#ifdef __SSE2__
    _mm_sfence();
#endif
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    int sent = resend_window_ ? SDL_UpdateWindowSurface(window_) : SDL_UpdateWindowSurfaceRects(window_, &shown, 1);
    if (sent != 0) fail("cannot show the frame");
    resend_window_ = false;
}

}  // namespace vintra::sdl2
