/*
 * Builds each frame in two passes over one list of instances sorted by depth. The first merges
 * tile layers with the instances' own drawing on the application surface; the second puts that
 * picture on the GUI layer and runs the draw GUI handlers over it. Drawing calls find their
 * destination through target(), which looks at the target stack and then at in_gui_. begin_room()
 * must run before draw_frame(), which dereferences the application surface.
 */
#include "engine/draw.h"

#include <algorithm>

#include "engine/pixels.h"
#include "engine/world.h"
#include "engine_api/api.h"

namespace vintra::engine {

Renderer::Renderer(World& world) : world_(world), gui_(1, 1) {}
Renderer::~Renderer() = default;

void Renderer::begin_room() {
    const View& v = world_.views()[0];
    auto app = std::make_unique<Surface>(std::max(1, pixel(v.w)), std::max(1, pixel(v.h)));
    surfaces_[kApplicationSurface] = std::move(app);
    target_stack_.clear();
}

int Renderer::gui_width() const { return gui_w_ > 0 ? gui_w_ : pixel(world_.views()[0].w); }
int Renderer::gui_height() const { return gui_h_ > 0 ? gui_h_ : pixel(world_.views()[0].h); }

// A surface set as target wins over the GUI layer, which wins over the application surface. Only
// the last carries the view's corner, because it is drawn in room coordinates.
Target Renderer::target() {
    if (!target_stack_.empty()) return Target{surfaces_[target_stack_.back()].get(), 0, 0};
    if (in_gui_) return Target{&gui_, 0, 0};
    const View& v = world_.views()[0];
    return Target{surfaces_[kApplicationSurface].get(), v.x, v.y};
}

// Ids count up from 1 and a freed id is not handed out again. A size of 0 or less becomes 1.
int Renderer::surface_create(int w, int h) {
    int id = next_surface_++;
    surfaces_[id] = std::make_unique<Surface>(std::max(1, w), std::max(1, h));
    return id;
}

bool Renderer::surface_exists(int id) const { return surfaces_.count(id) != 0; }

void Renderer::surface_free(int id) {
    if (id == kApplicationSurface) return;
    surfaces_.erase(id);
    // The id goes from every place in the stack, so target() can't look up a surface that is gone.
    target_stack_.erase(std::remove(target_stack_.begin(), target_stack_.end(), id), target_stack_.end());
}

bool Renderer::surface_set_target(int id) {
    if (!surface_exists(id)) return false;
    target_stack_.push_back(id);
    return true;
}

void Renderer::surface_reset_target() {
    if (!target_stack_.empty()) target_stack_.pop_back();
}

Surface* Renderer::surface(int id) {
    auto it = surfaces_.find(id);
    return it == surfaces_.end() ? nullptr : it->second.get();
}

void Renderer::draw_tiles(const Target& t, float left, float top, float right, float bottom, double depth) {
    auto it = world_.tiles().layers().find(depth);
    if (it == world_.tiles().layers().end()) return;
    const auto& backgrounds = world_.assets().backgrounds;
    // A fresh Paint keeps the blend mode and fog set by handlers off the tiles.
    Paint normal;
    it->second.each_in(left, top, right, bottom, [&](const Tile& tile) {
        if (tile.background < 0 || static_cast<size_t>(tile.background) >= backgrounds.size()) return;
        const BackgroundAsset& bg = backgrounds[static_cast<size_t>(tile.background)];
        if (bg.index < 0) return;
        draw_image_part(t, bg.image, tile.left, tile.top, tile.width, tile.height, tile.x, tile.y, 0xFFFFFF, 1, normal);
    });
}

void Renderer::draw_frame() {
    Surface& app = *surfaces_[kApplicationSurface];
    const View& view = world_.views()[0];
    if (pixels_) app.clear(world_.room_asset().colour, 1);
    target_stack_.clear();

    // Instances that exist now, by depth (higher first), creation order within
    // a depth. Last frame's order is the starting point: depths change little
    // from frame to frame, so the insertion sort has little to do.
    std::vector<Instance*>& order = order_;
    order.clear();
    for (const auto& p : world_.instances())
        if (!p->destroyed && p->visible) order.push_back(p.get());
    auto before = [](const Instance* a, const Instance* b) {
        return a->depth > b->depth || (a->depth == b->depth && a->id < b->id);
    };
    // Ids break ties in depth, so the order is fully determined; a list already in order skips the
    // sort.
    if (!std::is_sorted(order.begin(), order.end(), before)) std::stable_sort(order.begin(), order.end(), before);

    // Tile layers merged in: at equal depth, tiles first.
    Target room{&app, view.x, view.y};
    float l = view.x, t = view.y, r = view.x + view.w, b = view.y + view.h;
    const auto& layers = world_.tiles().layers();
    auto layer = layers.begin();
    auto flush_layers = [&](double above) {
        // Relies on layers() running from the highest depth down. With layers at 100, 50 and 0, an
        // instance at depth 50 first brings out 100 and 50, while 0 waits. The position advances
        // even with pixels off.
        while (layer != layers.end() && layer->first >= above) {
            if (pixels_) draw_tiles(room, l, t, r, b, layer->first);
            ++layer;
        }
    };
    std::vector<Instance*>& gui = gui_order_;
    gui.clear();
    for (Instance* inst : order) {
        flush_layers(inst->depth);
        // The list was gathered before any handler ran, so an earlier handler may have destroyed
        // this instance since.
        if (inst->destroyed) continue;
        if (world_.has_handler(inst->object_index, Event::DrawGui)) gui.push_back(inst);
        if (world_.has_handler(inst->object_index, Event::Draw))
            world_.run_event(*inst, Event::Draw, *inst);
        else if (inst->sprite_index >= 0)
            draw_self(*inst);  // the engine's own drawing of a visible instance with a sprite
    }
    flush_layers(-1e300);
    // A target left set by a draw handler would otherwise capture the GUI stage too.
    target_stack_.clear();

    // The draw GUI layer over the finished frame.
    int gw = gui_width(), gh = gui_height();
    if (gui_.width() != gw || gui_.height() != gh) gui_ = Surface(gw, gh);
    if (pixels_ && gw == app.width() && gh == app.height()) {
        gui_ = app;
    } else if (pixels_) {
        Paint copy;
        // One and Zero replace the destination outright, so nothing of the previous frame's GUI
        // layer shows through.
        copy.blend = {BlendFactor::One, BlendFactor::Zero};
        draw_surface(Target{&gui_, 0, 0}, app, 0, 0, static_cast<float>(gw) / static_cast<float>(app.width()),
                     static_cast<float>(gh) / static_cast<float>(app.height()), 0xFFFFFF, 1, copy);
    }
    in_gui_ = true;
    for (Instance* inst : gui)
        if (!inst->destroyed) world_.run_event(*inst, Event::DrawGui, *inst);
    in_gui_ = false;
    target_stack_.clear();
    if (pixels_) {
        // The window shows the frame opaque, whatever alpha the blending left.
        gui_.to_image(frame_);
        for (uint32_t& px : frame_.pixels) px |= 0xFF000000u;
    }
}

}  // namespace vintra::engine
