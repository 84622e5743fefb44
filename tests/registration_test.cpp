// The registration record: its counts, the rows' order and names, and the
// numbers the engine gives the names at start-up.
#include <gtest/gtest.h>

#include <string>

#include "harness.h"

namespace vintra {
namespace {

int number_of(NameRecord** list, const std::string& name) {
    for (; *list; ++list)
        if (name == (*list)->name) return (*list)->number;
    return -2;
}

size_t length(NameRecord** list) {
    size_t n = 0;
    while (list[n]) ++n;
    return n;
}

TEST(Registration, TablesHaveTheGamesCountsAndOrder) {
    RegistrationRecord r{};
    ASSERT_EQ(register_game(&r), &r);
    EXPECT_NE(r.asset_data, nullptr);
    EXPECT_GT(r.asset_size, 0u);
    EXPECT_EQ(r.global_count, 4u);
    EXPECT_EQ(r.instance_slots, 119u);
    EXPECT_EQ(r.function_count, 118u);
    EXPECT_EQ(length(r.variables), 165u);
    EXPECT_EQ(length(r.builtins), 62u);
    static_assert(sizeof(RegistrationRecord) == 4 * sizeof(void*) + 4 * sizeof(uint32_t));

    struct Row { int n; const char* name; } rows[] = {
        {0, "gml_Script_movement_and_collision"}, {5, "gml_Script_in_view_xy"}, {8, "gml_Script_string_zeroes"},
        {9, "gml_Object_obj_wall_Draw_0"},        {10, "gml_Object_obj_player_Create_0"},
        {11, "gml_Object_obj_player_Alarm_0"},    {12, "gml_Object_obj_player_Step_2"},
        {13, "gml_Object_obj_player_Step_0"},     {27, "gml_Object_obj_controller_Alarm_1"},
        {117, "gml_Object_obj_cu_bullet_shadow_Draw_0"},
    };
    for (const auto& row : rows) EXPECT_STREQ(r.functions[row.n].name, row.name) << row.n;
    for (uint32_t i = 0; i < r.function_count; ++i) EXPECT_NE(r.functions[i].code.handler, nullptr) << i;

    EXPECT_STREQ(r.variables[0]->name, "x");
    EXPECT_STREQ(r.variables[164]->name, "parent");
    EXPECT_STREQ(r.builtins[0]->name, "round");
    EXPECT_STREQ(r.builtins[61]->name, "move_bounce_solid");
}

TEST(Registration, EngineNumbersTheNamesAtStartUp) {
    test::Game game;
    auto& w = game.start();
    const RegistrationRecord& r = w.record();
    // Built-in variables get the engine's own numbers, below 10000.
    for (const char* name : {"x", "y", "room_speed", "alarm", "path_index", "application_surface"}) {
        int n = number_of(r.variables, name);
        EXPECT_GE(n, 0) << name;
        EXPECT_LT(n, 10000) << name;
    }
    // Every other name: 100000 + its place among the names met so far, in list order.
    EXPECT_EQ(number_of(r.variables, "gen_loading"), 100000);
    EXPECT_EQ(number_of(r.variables, "DEBUG"), 100001);
    EXPECT_EQ(number_of(r.variables, "hp"), 100002);
    EXPECT_EQ(number_of(r.variables, "parent"), 100000 + 119 + 4 - 1);
    // One slot per name in every kind: tile_size is slot 79 for the walker, the pass, markers and walls.
    EXPECT_EQ(static_cast<int>(Var::tile_size), 79);
    // Every built-in function is known to the engine.
    for (NameRecord** p = r.builtins; *p; ++p) EXPECT_GE((*p)->number, 0) << (*p)->name;
    EXPECT_NE(number_of(r.builtins, "round"), number_of(r.builtins, "floor"));
}

}  // namespace
}  // namespace vintra
