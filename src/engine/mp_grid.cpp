/*
 * Keeps motion-planning grids under integer ids and hands out plain pointers that stay owned by
 * the table, so destroy() ends their use.
 */
#include "engine/mp_grid.h"

namespace vintra::engine {

int MpGrids::create(float left, float top, int cells_x, int cells_y, float cell_w, float cell_h) {
    auto g = std::make_unique<MpGrid>();
    g->left = left;
    g->top = top;
    // A negative count becomes 0, which leaves the grid with no cells.
    g->cells_x = cells_x > 0 ? cells_x : 0;
    g->cells_y = cells_y > 0 ? cells_y : 0;
    // Cell sizes must stay positive, because the route search divides by them.
    g->cell_w = cell_w > 0 ? cell_w : 1;
    g->cell_h = cell_h > 0 ? cell_h : 1;
    g->blocked.assign(static_cast<size_t>(g->cells_x) * static_cast<size_t>(g->cells_y), 0);
    int id = next_id_++;
    grids_[id] = std::move(g);
    return id;
}

MpGrid* MpGrids::get(int id) {
    auto it = grids_.find(id);
    return it == grids_.end() ? nullptr : it->second.get();
}

const MpGrid* MpGrids::get(int id) const {
    auto it = grids_.find(id);
    return it == grids_.end() ? nullptr : it->second.get();
}

void MpGrids::destroy(int id) { grids_.erase(id); }

}  // namespace vintra::engine
