// A headless world running the game, with chosen rows of the handler table
// replaced by test code, for tests that watch the engine's order of events.
#pragma once

#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/world.h"
#include "asset_ids.h"
#include "engine_api/api.h"
#include "platform/headless/headless.h"
#include "run/registration.h"

namespace vintra::test {

class Game {
public:
    Game() {
        current() = this;
        RegistrationRecord base{};
        register_game(&base);
        record_ = base;
        rows_.assign(base.functions, base.functions + base.function_count);
    }
    ~Game() {
        world_.reset();
        current() = nullptr;
    }

    // Replaces the code of a row, by its name ("gml_Object_obj_player_Step_0").
    void replace(const std::string& row, HandlerCode code) {
        for (FunctionRow& r : rows_)
            if (row == r.name) {
                r.code.handler = code;
                return;
            }
        throw std::runtime_error("no row " + row);
    }

    // Makes rows do nothing, so that a test sees only the behaviour it is about.
    void quiet(std::initializer_list<const char*> rows) {
        for (const char* row : rows) replace(row, [](Instance&, Instance&) {});
    }
    // The camera, the lighting layer and the overlays stay out of the picture.
    void quiet_presentation() {
        quiet({"gml_Object_obj_camera_Create_0", "gml_Object_obj_camera_Alarm_0", "gml_Object_obj_camera_Step_0",
               "gml_Object_obj_lighting_Create_0", "gml_Object_obj_lighting_Step_0",
               "gml_Object_obj_lighting_Other_5", "gml_Object_obj_lighting_Draw_0",
               "gml_Object_obj_controller_Draw_0", "gml_Object_obj_controller_Draw_64",
               "gml_Object_obj_cursor_Draw_0", "gml_Object_obj_cursor_Draw_64"});
    }

    // Starts the run: rm_init, then the dungeon room.
    engine::World& start(int64_t seed = 0, std::vector<headless::ScriptEvent> script = {}) {
        platform_ = std::make_unique<headless::HeadlessPlatform>(std::move(script));
        world_ = std::make_unique<engine::World>(&Game::registration, *platform_,
                                                 engine::WorldOptions{engine::ClockMode::Virtual, seed});
        world_->start();
        return *world_;
    }
    engine::World& world() { return *world_; }
    headless::HeadlessPlatform& platform() { return *platform_; }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world_->frame();
    }

    // The registration function of the game with its replaced rows.
    static RegistrationRecord* registration(RegistrationRecord* record) {
        Game* g = current();
        *record = g->record_;
        record->functions = g->rows_.data();
        return record;
    }

private:
    static Game*& current() {
        static Game* game = nullptr;
        return game;
    }

    RegistrationRecord record_{};
    std::vector<FunctionRow> rows_;
    std::unique_ptr<headless::HeadlessPlatform> platform_;
    std::unique_ptr<engine::World> world_;
};

// The floor walker taken away, as if the floor were finished: an open room
// at the normal speed.
inline void end_generation() {
    with(obj_floor_handler, [](Instance& i) { instance_destroy(i); });
    of(obj_randun_controller)[Var::gen_loading] = 0;
    room_speed(60);
}

// A new instance, by reference.
inline Instance& put(int kind, float x, float y) { return *instance_by_id(instance_create(x, y, kind)); }

// The first live instance of a kind, which the test expects to exist.
inline Instance& the(int kind) {
    Instance* i = engine::world().first(kind);
    if (!i) throw std::runtime_error("no instance of kind " + std::to_string(kind));
    return *i;
}

}  // namespace vintra::test
