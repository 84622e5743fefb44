// The on-screen test and the view scripts: in_view_xy (before every culled
// draw), the uncalled in_view, in_view_c and draw_in_view, and time_decode.
#pragma once

#include "engine_api/api.h"

namespace vintra {

// 0 when the box misses view `view` grown by the margins (or while a floor is
// generated), 1 when it lies inside, 2 when they meet otherwise.
Value in_view_xy(Instance& self, const Value& view, const Value& hmargin, const Value& vmargin, const Value& left,
                 const Value& top, const Value& right, const Value& bottom,
                 SourceLocation loc = SourceLocation::current());
Value in_view(Instance& self, const Value& view, const Value& hmargin, const Value& vmargin,
              SourceLocation loc = SourceLocation::current());
Value in_view_c(Instance& self, const Value& view, const Value& hmargin, const Value& vmargin, const Value& flag1,
                const Value& flag2, SourceLocation loc = SourceLocation::current());
void draw_in_view(Instance& self, const Value& view, const Value& hmargin, const Value& vmargin,
                  SourceLocation loc = SourceLocation::current());
Value time_decode(Instance& self, const Value& steps, SourceLocation loc = SourceLocation::current());

// The culled draw's test: the instance's sprite box, margins 64 on view 0.
bool culled_draw_visible(Instance& self, SourceLocation loc = SourceLocation::current());

// The scripts' rows in the handler table.
Value* gml_Script_in_view_xy(Instance& self, Instance& other, Value* result, int argc, const Value* argv);
Value* gml_Script_in_view(Instance& self, Instance& other, Value* result, int argc, const Value* argv);
Value* gml_Script_in_view_c(Instance& self, Instance& other, Value* result, int argc, const Value* argv);
Value* gml_Script_draw_in_view(Instance& self, Instance& other, Value* result, int argc, const Value* argv);
Value* gml_Script_time_decode(Instance& self, Instance& other, Value* result, int argc, const Value* argv);

}  // namespace vintra
