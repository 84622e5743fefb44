// Motion-planning grids: cells blocked by instances' bounding boxes.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace vintra::engine {

struct MpGrid {
    float left = 0, top = 0;
    int cells_x = 0, cells_y = 0;
    float cell_w = 32, cell_h = 32;
    std::vector<uint8_t> blocked;  // cells_x * cells_y, row by row

    // Does no range check, so callers must test cx and cy first. In a grid 5 cells wide, column 2
    // of row 1 is index 7.
    bool is_blocked(int cx, int cy) const { return blocked[static_cast<size_t>(cy * cells_x + cx)] != 0; }
};

class MpGrids {
public:
    int create(float left, float top, int cells_x, int cells_y, float cell_w, float cell_h);
    MpGrid* get(int id);
    const MpGrid* get(int id) const;
    void destroy(int id);
    void clear() { grids_.clear(); }
    size_t count() const { return grids_.size(); }

private:
    // Keeps counting after clear(), so an id from before it does not reach a newer grid.
    int next_id_ = 0;
    std::unordered_map<int, std::unique_ptr<MpGrid>> grids_;
};

}  // namespace vintra::engine
