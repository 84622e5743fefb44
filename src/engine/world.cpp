/*
 * Runs the game: it binds the compiled handlers to the asset data, owns the instances, and carries
 * out rooms and frames. Each call of frame() polls input, runs the step stages, draws, and then
 * acts on a pending room request. Handlers are reached through run_event, and may create or
 * destroy instances or ask for another room while lists are being walked. For that reason
 * destruction just sets a mark until remove_destroyed, and room changes wait in request_ until
 * carry_out_requests.
 */
#include "engine/world.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_set>

#include "engine/builtins.h"
#include "engine/draw.h"
#include "engine/platform.h"
#include "engine_api/api.h"

namespace vintra::engine {
namespace {

World* g_world = nullptr;

// Also the line between the two kinds of target: from here up a number is an instance id, below it
// an object index.
constexpr int kNameBase = 100000;

}  // namespace

// Dereferences without a test, so it may be called only while world_running() is true.
World& world() { return *g_world; }
bool world_running() { return g_world != nullptr; }

World::World(RegisterFunction register_game, Platform& platform, WorldOptions options)
    : platform_(platform), options_(options) {
    // Set first, so that world() already works while the assets load and the renderer is built.
    g_world = this;
    global = Globals{0, 0, 0, 0};
    clock_.start(options.clock, options.seed);
    load(register_game);
    renderer_ = std::make_unique<Renderer>(*this);
}

World::~World() {
    // If a later World has taken over the pointer, it stays in place.
    if (g_world == this) g_world = nullptr;
}

// ---- Start-up --------------------------------------------------------------

void World::load(RegisterFunction register_game) {
    record_ = RegistrationRecord{};
    register_game(&record_);
    if (record_.asset_data == nullptr) throw AssetError("the game registered no asset data");
    assets_ = read_asset_block(record_.asset_data, record_.asset_size);
    collision_.set_sprites(&assets_.sprites);
    bind_rows();
    number_names();

    const size_t kinds = assets_.objects.size();
    kinds_ = kinds;
    // A flat table: entry o * kinds + k is 1 when o is k or descends from it. With 3 kinds and
    // object 2 a child of object 0, entries 8 and 6 are set.
    ancestry_.assign(kinds * kinds, 0);
    family_.assign(kinds, {});
    for (size_t o = 0; o < kinds; ++o) {
        // Walk up the parents; a cycle in damaged data must not hang the engine.
        int k = static_cast<int>(o);
        for (size_t guard = 0; k >= 0 && guard <= kinds; ++guard) {
            ancestry_[o * kinds + static_cast<size_t>(k)] = 1;
            k = assets_.objects[static_cast<size_t>(k)].parent;
        }
    }
    // The same relation turned round: family_[k] lists k and its descendants in ascending order,
    // so lookups by kind need not scan the table.
    for (size_t k = 0; k < kinds; ++k)
        for (size_t o = 0; o < kinds; ++o)
            if (ancestry_[o * kinds + k]) family_[k].push_back(static_cast<int>(o));
    by_kind_.assign(kinds, {});
    stage_counts_.assign(kinds, 0);
}

// Binds every object event and script to the compiled-function row that the
// asset data names, checking the row's name so that data and code agree.
void World::bind_rows() {
    auto row = [&](int n, const std::string& expected) -> const FunctionRow& {
        if (n < 0 || static_cast<uint32_t>(n) >= record_.function_count)
            throw AssetError("asset data: " + expected + " is bound to row " + std::to_string(n) +
                             ", which does not exist");
        const FunctionRow& r = record_.functions[n];
        if (r.name == nullptr || expected != r.name)
            throw AssetError("asset data: " + expected + " is bound to row " + std::to_string(n) +
                             ", which is " + (r.name ? r.name : "unnamed"));
        return r;
    };
    handlers_.assign(assets_.objects.size(), {});
    kinds_with_event_.assign(kEventCount, {});
    for (const ObjectAsset& obj : assets_.objects) {
        for (int e = 0; e < kEventCount; ++e) {
            int n = obj.rows[static_cast<size_t>(e)];
            // A negative row means no handler; the slot stays empty and run_event returns at once.
            if (n < 0) continue;
            std::string expected = "gml_Object_" + obj.name + "_" + event_row_suffix(static_cast<Event>(e));
            const FunctionRow& r = row(n, expected);
            handlers_[static_cast<size_t>(obj.number)][static_cast<size_t>(e)] = {r.code.handler, r.name};
            // Kinds are added in the order of the asset list, which is the order run_stage later
            // visits them in.
            kinds_with_event_[static_cast<size_t>(e)].push_back(obj.number);
        }
    }
    // Scripts are only checked here; the row returned is not kept.
    for (const ScriptAsset& s : assets_.scripts) row(s.row, "gml_Script_" + s.name);
}

// Gives every name of the two lists its number: a built-in variable its own,
// every other name 100000 + its place among the names met so far; a built-in
// function its row in the engine's table.
void World::number_names() {
    std::vector<std::string> met;
    // Both lists end with a null pointer, and the list itself may be null.
    for (NameRecord** p = record_.variables; p && *p; ++p) {
        NameRecord& r = **p;
        int builtin = builtin_variable_number(r.name);
        if (builtin >= 0) {
            r.number = builtin;
            continue;
        }
        // Records with the same name share a number: a, b, a, none of them built in, become
        // 100000, 100001, 100000.
        auto it = std::find(met.begin(), met.end(), r.name);
        if (it == met.end()) it = met.insert(met.end(), r.name);
        r.number = kNameBase + static_cast<int32_t>(it - met.begin());
    }
    for (NameRecord** p = record_.builtins; p && *p; ++p) (*p)->number = builtin_function_number((*p)->name);
}

void World::start() {
    // Create handlers in the first room may already ask for another, so requests are carried out
    // before the first frame.
    enter_room(0);
    carry_out_requests();
}

// ---- Instances -------------------------------------------------------------

int World::instance_create(double x, double y, int kind) {
    if (kind < 0 || static_cast<size_t>(kind) >= assets_.objects.size())
        raise("instance_create: object index " + std::to_string(kind) + " does not exist");
    const ObjectAsset& obj = assets_.objects[static_cast<size_t>(kind)];
    auto owned = std::make_unique<Instance>();
    Instance& inst = *owned;
    inst.id = next_id_++;
    inst.object_index = kind;
    inst.x = inst.xprevious = static_cast<float>(x);
    inst.y = inst.yprevious = static_cast<float>(y);
    inst.depth = obj.depth;
    inst.sprite_index = obj.sprite;
    inst.mask_index = obj.mask;
    inst.visible = obj.visible;
    inst.solid = obj.solid;
    inst.persistent = obj.persistent;
    // all_ owns the instance; by_kind_ and by_id_ borrow its pointer, which stays valid as all_
    // grows. The lists are filled before the Create event so that the handler can already find its
    // own instance.
    all_.push_back(std::move(owned));
    by_kind_[static_cast<size_t>(kind)].push_back(&inst);
    by_id_[inst.id] = &inst;
    collision_.refresh(inst);
    run_event(inst, Event::Create, inst);
    // The Create handler may have destroyed the instance, but its memory remains until
    // remove_destroyed, so reading the id is valid.
    return inst.id;
}

void World::instance_destroy(Instance& inst) {
    // A second call does nothing. The object is marked and leaves the collision index now, but is
    // freed later, so callers that are walking a list keep valid pointers.
    if (inst.destroyed) return;
    inst.destroyed = true;
    any_destroyed_ = true;
    collision_.remove(inst);
}

Instance* World::by_id(int id) const {
    auto it = by_id_.find(id);
    // A marked instance is still in the map until remove_destroyed, so it has to be turned away
    // here.
    return it == by_id_.end() || it->second->destroyed ? nullptr : it->second;
}

Instance* World::first(double target) const {
    if (target >= kNameBase) return by_id(static_cast<int>(target));
    int kind = static_cast<int>(target);
    if (kind < 0 || static_cast<size_t>(kind) >= family_.size()) return nullptr;
    Instance* best = nullptr;
    for (int k : family_[static_cast<size_t>(kind)])
        for (Instance* inst : by_kind_[static_cast<size_t>(k)])
            if (!inst->destroyed) {
                // Lists are in creation order and ids rise, so the first live entry is the lowest
                // id of its kind; the outer loop compares the kinds.
                if (!best || inst->id < best->id) best = inst;
                break;
            }
    return best;
}

void World::collect(double target, std::vector<Instance*>& out) const {
    out.clear();
    if (target >= kNameBase) {
        if (Instance* inst = by_id(static_cast<int>(target))) out.push_back(inst);
        return;
    }
    int kind = static_cast<int>(target);
    if (kind < 0 || static_cast<size_t>(kind) >= family_.size()) return;
    // The result is grouped by kind, and in creation order within a kind. It is a copy of the
    // pointers, so creating instances does not disturb a caller walking it.
    for (int k : family_[static_cast<size_t>(kind)])
        for (Instance* inst : by_kind_[static_cast<size_t>(k)])
            if (!inst->destroyed) out.push_back(inst);
}

int World::count(int kind) const {
    if (kind < 0 || static_cast<size_t>(kind) >= family_.size()) return 0;
    int n = 0;
    for (int k : family_[static_cast<size_t>(kind)])
        for (Instance* inst : by_kind_[static_cast<size_t>(k)]) n += inst->destroyed ? 0 : 1;
    return n;
}

const std::vector<int>& World::family(int kind) const {
    static const std::vector<int> kNone;
    return kind < 0 || static_cast<size_t>(kind) >= family_.size() ? kNone : family_[static_cast<size_t>(kind)];
}

World::QueryTarget World::query_target(double target) const {
    static const std::vector<int> kNone;
    QueryTarget q;
    // A target that matches nothing gets a null instance or an empty family, so family can be read
    // without a null test.
    q.family = &kNone;
    if (target >= kNameBase) {
        q.only = by_id(static_cast<int>(target));
        if (q.only) q.only_kind = q.only->object_index;
    } else {
        q.family = &family(static_cast<int>(target));
    }
    return q;
}

const SpriteAsset* World::sprite(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= assets_.sprites.size()) return nullptr;
    const SpriteAsset& s = assets_.sprites[static_cast<size_t>(index)];
    return s.index < 0 ? nullptr : &s;
}

void World::run_event(Instance& inst, Event e, Instance& other) {
    const BoundHandler& h = handlers_[static_cast<size_t>(inst.object_index)][static_cast<size_t>(e)];
    if (h.code == nullptr) return;
    chain_.enter(h.name);
    // Events nest: a Step handler that creates an instance runs its Create event inside its own.
    // The outer id is kept and put back so that running_ names the right instance afterwards.
    const int outer = running_;
    running_ = inst.id;
    h.code(inst, other);
    running_ = outer;
    chain_.leave();
    // The handler may have moved the instance or changed its sprite. A destroyed one must not be
    // put back in the index it was just removed from.
    if (!inst.destroyed) collision_.refresh(inst);
}

// ---- Rooms -------------------------------------------------------------------

void World::enter_room(int room) {
    room_ = room;
    const RoomAsset& r = room_asset();
    room_width_ = r.width;
    room_height_ = r.height;
    room_speed_ = r.speed;
    views_ = {};
    views_[0].visible = r.view0.enabled;
    views_[0].x = static_cast<float>(r.view0.x);
    views_[0].y = static_cast<float>(r.view0.y);
    // With the view disabled, view and port both take the room's size: a 640 by 480 room is shown
    // whole and unscaled.
    views_[0].w = static_cast<float>(r.view0.enabled ? r.view0.w : r.width);
    views_[0].h = static_cast<float>(r.view0.enabled ? r.view0.h : r.height);
    views_[0].port_w = static_cast<float>(r.view0.enabled ? r.view0.port_w : r.width);
    views_[0].port_h = static_cast<float>(r.view0.enabled ? r.view0.port_h : r.height);
    // Tiles and collision must be reset before the instances are made, as creating one enters it
    // in the collision index and its handler may add tiles.
    tiles_.reset(room_width_, room_height_);
    collision_.reset(room_width_, room_height_, static_cast<int>(assets_.objects.size()));
    // Instances kept from the last room are entered again, since the reset emptied the index.
    for (auto& inst : all_)
        if (!inst->destroyed) collision_.refresh(*inst);
    renderer_->begin_room();
    // Each Create event runs before the next instance exists, so a handler cannot find the ones
    // listed after it.
    for (const RoomInstanceAsset& ri : r.instances) instance_create(ri.x, ri.y, ri.object);
}

// Room end handlers of every instance, then (for a room change) every
// instance but the persistent ones is gone.
void World::leave_room(bool keep_persistent) {
    // The handlers run while the room's instances are still there; destruction follows.
    run_stage(Event::RoomEnd);
    for (auto& inst : all_)
        if (!keep_persistent || !inst->persistent) instance_destroy(*inst);
    remove_destroyed();
    for (auto& inst : all_) inst->index_entry.indexed = false;
}

void World::end_game_handlers() {
    run_stage(Event::RoomEnd);
    run_stage(Event::GameEnd);
}

// Carries out the pending room request; a room built with a request already
// pending (the first room asks for the next at once) is left at once.
void World::carry_out_requests() {
    while (request_ != RoomRequest::None && !ended_) {
        RoomRequest r = request_;
        // Cleared before the work, so that a request made by a Room End or Create handler survives
        // and is taken up by the next turn of the loop.
        request_ = RoomRequest::None;
        switch (r) {
        case RoomRequest::GotoNext: {
            int next = room_ + 1;
            if (static_cast<size_t>(next) >= assets_.rooms.size())
                raise("room_goto_next: there is no room after " + room_asset().name);
            leave_room(true);
            enter_room(next);
            break;
        }
        case RoomRequest::Restart:
            leave_room(true);
            enter_room(room_);
            break;
        case RoomRequest::GameRestart:
            end_game_handlers();
            // Persistent instances go too, unlike in a room restart.
            for (auto& inst : all_) instance_destroy(*inst);
            remove_destroyed();
            enter_room(0);
            break;
        case RoomRequest::GameEnd:
            end_game_handlers();
            ended_ = true;
            break;
        case RoomRequest::None:
            break;
        }
    }
}

// ---- The frame -----------------------------------------------------------------

void World::run_stage(Event e) {
    // Counts for all kinds are fixed before the first handler. With 3 instances in a list, a
    // fourth created during the stage waits for the next stage.
    for (size_t k = 0; k < by_kind_.size(); ++k) stage_counts_[k] = by_kind_[k].size();
    for (int kind : kinds_with_event_[static_cast<size_t>(e)]) {
        const auto& list = by_kind_[static_cast<size_t>(kind)];
        for (size_t i = 0, n = stage_counts_[static_cast<size_t>(kind)]; i < n; ++i) {
            // Read by index because a handler may grow the list and move its storage. Nothing is
            // taken out during a stage, so the indices hold.
            Instance* inst = list[i];
            if (!inst->destroyed) run_event(*inst, e, *inst);
        }
    }
}

void World::run_alarms() {
    // Counted once for all twelve alarms, so an instance created by one alarm's handler is passed
    // over until the next step.
    for (size_t k = 0; k < by_kind_.size(); ++k) stage_counts_[k] = by_kind_[k].size();
    for (int a = 0; a < 12; ++a) {
        Event e = static_cast<Event>(static_cast<int>(Event::Alarm0) + a);
        for (int kind : kinds_with_event_[static_cast<size_t>(e)]) {
            const auto& list = by_kind_[static_cast<size_t>(kind)];
            for (size_t i = 0, n = stage_counts_[static_cast<size_t>(kind)]; i < n; ++i) {
                Instance* inst = list[i];
                Alarm& alarm = inst->alarm[static_cast<size_t>(a)];
                if (inst->destroyed || alarm.steps() <= 0) continue;
                alarm.tick();
                // The handler runs on the tick that brings the alarm to 0, and finds it at 0
                // unless it sets it again.
                if (alarm.steps() != 0) continue;
                run_event(*inst, e, *inst);
                // A handler that did not set its alarm again leaves it off.
                if (alarm.steps() == 0) alarm = -1;
            }
        }
    }
}

// The start of a step: every instance remembers where it stands and its
// animation moves on.
void World::advance_animation() {
    for (auto& p : all_) {
        Instance& inst = *p;
        if (inst.destroyed) continue;
        // Taken before the step handlers and the movement, so xprevious and yprevious hold the
        // position at the start of the step.
        inst.xprevious = inst.x;
        inst.yprevious = inst.y;
        const SpriteAsset* s = sprite(inst.sprite_index);
        if (!s) continue;
        double n = static_cast<double>(s->frames.size());
        inst.image_index += inst.image_speed;
        // One subtraction covers the usual wrap: with 4 frames, 3.5 + 1 becomes 0.5. The fmod
        // below handles larger or backward speeds, so 0 - 1 becomes 3.
        if (inst.image_index >= n) inst.image_index -= n;
        if (inst.image_index >= n || inst.image_index < 0) {
            inst.image_index = std::fmod(inst.image_index, n);
            if (inst.image_index < 0) inst.image_index += n;
        }
    }
}

// Speed and direction first, then one step along a path being followed,
// which turns the direction to the heading of that step.
void World::move_instances() {
    for (auto& p : all_) {
        Instance& inst = *p;
        if (inst.destroyed) continue;
        bool moved = false;
        if (inst.speed != 0) {
            inst.x += lengthdir_x(inst.speed, inst.direction);
            inst.y += lengthdir_y(inst.speed, inst.direction);
            moved = true;
        }
        if (inst.path_index >= 0 && paths_.follow(inst)) moved = true;
        // Refreshed once, after both kinds of movement, and skipped for instances that stayed put.
        if (moved) collision_.refresh(inst);
    }
}

void World::remove_destroyed() {
    if (!any_destroyed_) return;
    any_destroyed_ = false;
    // The borrowed pointers are dropped here before all_ frees the instances. Not to be called
    // while a stage walks these lists, since entries shift and memory goes.
    for (auto& list : by_kind_)
        list.erase(std::remove_if(list.begin(), list.end(), [](Instance* i) { return i->destroyed; }), list.end());
    for (auto& p : all_)
        if (p->destroyed) {
            by_id_.erase(p->id);
            paths_.release(p->id);
        }
    all_.erase(std::remove_if(all_.begin(), all_.end(), [](const std::unique_ptr<Instance>& i) { return i->destroyed; }),
               all_.end());
}

bool World::frame() {
    if (ended_) return false;
    int64_t number = frames_run_ + 1;
    platform_.poll(number, input_);
    // Closing goes through a request, so the stages are skipped and the Room End and Game End
    // handlers run later in this same frame.
    if (platform_.close_requested()) request(RoomRequest::GameEnd);
    clock_.begin_frame(room_speed_);
    // Decided before the steps: surfaces painted in a step handler belong to this frame's picture.
    const bool pixels = platform_.wants_pixels(number);
    renderer_->set_pixels(pixels);

    // Each stage runs unless a room request is pending: the rest of the step,
    // its drawing included, is skipped.
    auto go_on = [&] { return request_ == RoomRequest::None; };
    if (go_on()) advance_animation();
    if (go_on()) run_stage(Event::BeginStep);
    if (go_on()) run_alarms();
    if (go_on()) run_stage(Event::Step);
    if (go_on()) move_instances();
    if (go_on()) run_stage(Event::EndStep);
    // Runs even with a request pending, and keeps destroyed instances out of the drawing lists.
    remove_destroyed();
    if (go_on()) {
        renderer_->draw_frame();
        // Draw handlers may destroy instances as well.
        remove_destroyed();
        if (pixels) platform_.present(number, renderer_->frame_image());
        last_drawn_ = number;
    }
    platform_.vibrate(input_.vibration_left(), input_.vibration_right());
    input_.end_frame();
    clock_.end_frame();
    frames_run_ = number;
    // Left until the frame is counted and the clock closed, so handlers run by the room change see
    // this frame as finished.
    carry_out_requests();
    // A room change just above may have altered room_speed_, and the pace follows the new room.
    if (!ended_) platform_.pace(room_speed_);
    return !ended_;
}

}  // namespace vintra::engine
