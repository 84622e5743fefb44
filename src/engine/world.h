// The engine's world: instances and their kinds, rooms and room requests,
// the frame and its stages, tiles, the path grids, the clock, input and the
// chain of running code. One world runs at a time.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets.h"
#include "engine/clock.h"
#include "engine/collision.h"
#include "engine/errors.h"
#include "engine/input.h"
#include "engine/mp_grid.h"
#include "engine/paths.h"
#include "engine/tiles.h"
#include "engine_api/registration.h"

namespace vintra::engine {

class Renderer;
class Platform;

struct View {
    bool visible = false;
    float x = 0, y = 0, w = 640, h = 360;
    float port_w = 640, port_h = 360;
};

enum class RoomRequest : uint8_t { None, GotoNext, Restart, GameRestart, GameEnd };

// What the headless runner and the window ask of a run.
struct WorldOptions {
    ClockMode clock = ClockMode::Virtual;
    int64_t seed = 0;
};

class World {
public:
    World(RegisterFunction register_game, Platform& platform, WorldOptions options);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Registers the game, reads its assets and starts the first room.
    void start();
    // Runs one frame; false once the game has ended.
    bool frame();
    bool ended() const { return ended_; }
    int64_t frames_run() const { return frames_run_; }
    // The last frame whose draw stage ran (0 before any): the picture a window shows.
    int64_t last_drawn() const { return last_drawn_; }

    // ---- Instances ----
    int instance_create(double x, double y, int kind);
    void instance_destroy(Instance& inst);
    Instance* by_id(int id) const;
    bool is_a(int object_index, int kind) const {
        return ancestry_[static_cast<size_t>(object_index) * kinds_ + static_cast<size_t>(kind)] != 0;
    }
    // First live instance of a kind (children included) or of an id.
    Instance* first(double target) const;
    // Every live instance of a kind (children included) or the one of an id, as it is now.
    void collect(double target, std::vector<Instance*>& out) const;
    bool exists(double target) const { return first(target) != nullptr; }
    int count(int kind) const;
    // The kind itself and every kind descended from it; empty for no kind.
    const std::vector<int>& family(int kind) const;
    // What a collision query asks about: an id names one instance (`only`,
    // null when it is gone), a kind names itself and its children.
    struct QueryTarget {
        Instance* only = nullptr;
        int only_kind = -1;
        const std::vector<int>* family = nullptr;
        std::span<const int> kinds() const {
            return only ? std::span<const int>(&only_kind, 1) : std::span<const int>(*family);
        }
    };
    QueryTarget query_target(double target) const;
    const std::vector<std::unique_ptr<Instance>>& instances() const { return all_; }
    // Keeps the spatial index in step with an instance's position and mask.
    void touch(Instance& inst) { collision_.refresh(inst); }

    // ---- Rooms ----
    void request(RoomRequest r) { request_ = r; }
    RoomRequest pending_request() const { return request_; }
    int room() const { return room_; }
    const RoomAsset& room_asset() const { return assets_.rooms[static_cast<size_t>(room_)]; }
    double room_speed() const { return room_speed_; }
    void set_room_speed(double s) { room_speed_ = s; }
    int room_width() const { return room_width_; }
    int room_height() const { return room_height_; }
    std::array<View, 8>& views() { return views_; }
    int view_current() const { return view_current_; }

    // ---- Services ----
    const AssetData& assets() const { return assets_; }
    const SpriteAsset* sprite(int index) const;
    Collision& collision() { return collision_; }
    Tiles& tiles() { return tiles_; }
    MpGrids& grids() { return grids_; }
    Paths& paths() { return paths_; }
    Clock& clock() { return clock_; }
    Input& input() { return input_; }
    std::mt19937& random() { return random_; }
    Platform& platform() { return platform_; }
    Renderer& renderer() { return *renderer_; }
    Chain& chain() { return chain_; }
    const RegistrationRecord& record() const { return record_; }

    // Runs a handler of the instance's kind, if it has one, with the row's name on the chain.
    void run_event(Instance& inst, Event e, Instance& other);
    // The id of the instance whose handler is running, innermost first; -1 outside handlers.
    int running_instance() const { return running_; }
    bool has_handler(int kind, Event e) const { return handlers_[kind][static_cast<int>(e)].code != nullptr; }

private:
    struct BoundHandler {
        HandlerCode code = nullptr;
        const char* name = nullptr;
    };

    void load(RegisterFunction register_game);
    void bind_rows();
    void number_names();
    void enter_room(int room);
    void leave_room(bool keep_persistent);
    void carry_out_requests();
    void run_stage(Event e);
    void run_alarms();
    void advance_animation();
    void move_instances();
    void remove_destroyed();
    void end_game_handlers();

    Platform& platform_;
    WorldOptions options_;
    RegistrationRecord record_{};
    AssetData assets_;
    std::vector<std::array<BoundHandler, kEventCount>> handlers_;
    std::vector<std::vector<int>> kinds_with_event_;  // per event, ascending kind numbers
    std::vector<std::vector<int>> family_;           // per kind: itself and every descendant kind
    std::vector<uint8_t> ancestry_;  // [object * kinds_ + kind]: the object is the kind or a child of it
    size_t kinds_ = 0;

    std::vector<std::unique_ptr<Instance>> all_;      // creation order
    std::vector<std::vector<Instance*>> by_kind_;     // exact kind, creation order
    std::unordered_map<int, Instance*> by_id_;
    std::vector<size_t> stage_counts_;
    int next_id_ = 100001;
    bool any_destroyed_ = false;
    int running_ = -1;

    int room_ = -1;
    double room_speed_ = 60;
    int room_width_ = 0, room_height_ = 0;
    std::array<View, 8> views_{};
    int view_current_ = 0;
    RoomRequest request_ = RoomRequest::None;
    bool ended_ = false;
    int64_t frames_run_ = 0;
    int64_t last_drawn_ = 0;

    Collision collision_;
    Tiles tiles_;
    MpGrids grids_;
    Paths paths_;
    Clock clock_;
    Input input_;
    std::mt19937 random_;
    Chain chain_;
    std::unique_ptr<Renderer> renderer_;
};

// The running world; game code reaches it through the engine API.
World& world();
bool world_running();

}  // namespace vintra::engine
