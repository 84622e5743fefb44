// The sprite metrics and bounding box of an instance.
#include <cmath>

#include "engine/pixels.h"
#include "engine/world.h"
#include "engine_api/instance.h"

namespace vintra {
namespace {

const engine::SpriteAsset* own_sprite(const Instance& inst) { return engine::world().sprite(inst.sprite_index); }

// Placed afresh from the current position on each call, so the box is right even before the
// collision index is refreshed.
engine::PlacedMask mask_of(const Instance& inst) { return engine::world().collision().place(inst, inst.x, inst.y); }

// In the default rounding mode halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4.
int whole(float v) { return engine::pixel(std::nearbyint(v)); }

}  // namespace

// Negative when the scale is negative, and 0 without a sprite.
float Instance::sprite_width() const {
    const auto* s = own_sprite(*this);
    return s ? static_cast<float>(s->width * image_xscale) : 0.0f;
}
float Instance::sprite_height() const {
    const auto* s = own_sprite(*this);
    return s ? static_cast<float>(s->height * image_yscale) : 0.0f;
}
float Instance::sprite_xoffset() const {
    const auto* s = own_sprite(*this);
    return s ? static_cast<float>(s->xorigin * image_xscale) : 0.0f;
}
float Instance::sprite_yoffset() const {
    const auto* s = own_sprite(*this);
    return s ? static_cast<float>(s->yorigin * image_yscale) : 0.0f;
}

int Instance::bbox_left() const {
    auto m = mask_of(*this);
    return m.valid() ? whole(m.left) : 0;
}
int Instance::bbox_top() const {
    auto m = mask_of(*this);
    return m.valid() ? whole(m.top) : 0;
}
// The mask's right bound is exclusive, the result inclusive: a mask from 10 to 26 has left 10 and
// right 25.
int Instance::bbox_right() const {
    auto m = mask_of(*this);
    return m.valid() ? whole(m.right) - 1 : 0;
}
int Instance::bbox_bottom() const {
    auto m = mask_of(*this);
    return m.valid() ? whole(m.bottom) - 1 : 0;
}

}  // namespace vintra
