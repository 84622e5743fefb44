// The draw stage and the draw GUI stage, the global draw state and the
// surfaces, over our own rasterizer.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/assets.h"
#include "engine/raster.h"
#include "engine_api/instance.h"

namespace vintra::engine {

class World;

struct DrawState {
    uint32_t colour = 0xFFFFFF;
    float alpha = 1;
    Paint paint;  // blend factors and fog
    int circle_precision = 24;
    int font = -1;
    HAlign halign = HAlign::Left;
    VAlign valign = VAlign::Top;
};

class Renderer {
public:
    explicit Renderer(World& world);
    ~Renderer();

    // Sizes the application surface to view 0 of the room just entered.
    void begin_room();
    // Whether this frame is rasterized; with pixels off the handlers still
    // run but nothing is drawn.
    void set_pixels(bool on) { pixels_ = on; }
    // The draw stage, then the draw GUI stage.
    void draw_frame();
    // View 0 with the draw GUI layer over it, as the window shows it.
    const Image& frame_image() const { return frame_; }

    DrawState state;
    bool pixels() const { return pixels_; }
    // Where drawing goes now: a surface set as target, or the application surface.
    Target target();
    // The GUI layer while the draw GUI stage runs.
    bool in_gui() const { return in_gui_; }

    int surface_create(int w, int h);
    bool surface_exists(int id) const;
    void surface_free(int id);
    bool surface_set_target(int id);
    void surface_reset_target();
    Surface* surface(int id);
    int application_surface() const { return kApplicationSurface; }

    void set_gui_size(int w, int h) { gui_w_ = w; gui_h_ = h; }
    int gui_width() const;
    int gui_height() const;

private:
    static constexpr int kApplicationSurface = 0;
    void draw_tiles(const Target& t, float left, float top, float right, float bottom, double depth);

    World& world_;
    bool pixels_ = true;
    bool in_gui_ = false;
    Image frame_;
    std::vector<Instance*> order_;      // this frame's draw order
    std::vector<Instance*> gui_order_;  // those of them with a draw GUI handler
    std::unordered_map<int, std::unique_ptr<Surface>> surfaces_;
    int next_surface_ = 1;
    std::vector<int> target_stack_;
    Surface gui_;
    int gui_w_ = 0, gui_h_ = 0;
};

}  // namespace vintra::engine
