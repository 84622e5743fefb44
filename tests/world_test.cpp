// The frame's stages, alarms, room requests, restarts and the run-time error
// path, watched through handlers that the tests put in the game's rows.
#include <gtest/gtest.h>

#include "asset_ids.h"
#include "harness.h"

namespace vintra {
namespace {

using enum Var;

// The replaced handlers capture nothing, so they report through this global. It outlives a single
// test, which is why each test that reads it clears it first.
std::vector<std::string> g_log;
// An entry is the stage and the kind's number, such as "step:9" for the player.
void log(const Instance& self, const char* what) {
    g_log.push_back(std::string(what) + ":" + std::to_string(self.object_index));
}

TEST(Frame, StagesRunInOrderKindsAscendingAlarmsByIndex) {
    test::Game game;
    g_log.clear();
    game.replace("gml_Object_obj_cursor_Step_1", [](Instance& s, Instance&) { log(s, "begin"); });
    game.replace("gml_Object_obj_player_Step_0", [](Instance& s, Instance&) { log(s, "step"); });
    game.replace("gml_Object_obj_camera_Step_0", [](Instance& s, Instance&) { log(s, "step"); });
    game.replace("gml_Object_obj_player_Step_2", [](Instance& s, Instance&) { log(s, "end"); });
    game.replace("gml_Object_obj_camera_Alarm_0", [](Instance& s, Instance&) { log(s, "alarm0"); });
    game.replace("gml_Object_obj_controller_Alarm_1", [](Instance& s, Instance&) { log(s, "alarm1"); });
    game.replace("gml_Object_obj_controller_Alarm_0", [](Instance& s, Instance&) { log(s, "alarm0"); });
    auto& w = game.start();
    // Without a cursor its begin step handler would never run and "begin:15" would be missing from
    // the log.
    if (!instance_exists(obj_cursor)) instance_create(0, 0, obj_cursor);
    // Alarm 1 of the controller (14) and alarm 0 of the camera (16) both reach 0:
    // every alarm 0 runs before any alarm 1, the controller's before the camera's.
    test::the(obj_controller).alarm[1] = 1;
    // Rounded to 2, this alarm only counts down to 1 in the first frame and fires in the second,
    // where the log shows "alarm0:14".
    test::the(obj_controller).alarm[0] = 1.5;  // rounds to 2
    test::the(obj_camera).alarm[0] = 0.5;      // rounds to 0: off
    test::the(obj_camera).alarm[0] = 1;
    // Whatever the handlers logged during the start is dropped, so the log holds exactly one
    // frame.
    g_log.clear();
    w.frame();
    // Alarm index outranks kind: alarm 0 of kind 16 comes before alarm 1 of kind 14. Within the
    // step stage the lower kind goes first, 9 before 16.
    std::vector<std::string> want = {"begin:15", "alarm0:16", "alarm1:14", "step:9", "step:16", "end:9"};
    EXPECT_EQ(g_log, want);
    g_log.clear();
    w.frame();
    want = {"begin:15", "alarm0:14", "step:9", "step:16", "end:9"};
    EXPECT_EQ(g_log, want);
    // An alarm that has fired reads -1, which is off, and does not repeat.
    EXPECT_EQ(test::the(obj_controller).alarm[0].steps(), -1);
}

TEST(Frame, NewInstancesStepNextFrameButMoveAndDrawAtOnce) {
    test::Game game;
    g_log.clear();
    game.replace("gml_Object_obj_player_Step_0", [](Instance& s, Instance&) {
        // The player steps every frame; the guard keeps the second frame from making another
        // bullet.
        if (!instance_exists(obj_cu_bullet)) {
            int id = instance_create(100, 100, obj_cu_bullet);
            Instance* b = instance_by_id(id);
            // Speed 2 in direction 90 is straight up, so one move takes y from 100 to 98.
            b->speed = 2;
            b->direction = 90;
        }
    });
    game.replace("gml_Object_obj_cu_bullet_Step_0", [](Instance& s, Instance&) { log(s, "step"); });
    auto& w = game.start();
    w.frame();
    // The bullet's kind, 44, comes after the player's 9 in the step order, so it would have logged
    // here if instances made during the stage joined it.
    EXPECT_TRUE(g_log.empty());
    EXPECT_FLOAT_EQ(test::the(obj_cu_bullet).y, 98);  // moved in its first frame
    w.frame();
    EXPECT_EQ(g_log, std::vector<std::string>{"step:44"});
}

TEST(Frame, DestroyedInstancesAreGoneAtOnceButTheirHandlerRunsOn) {
    test::Game game;
    // Static, so that a handler without captures can write it.
    static bool seen_after = false;
    game.replace("gml_Object_obj_player_Step_0", [](Instance& s, Instance&) {
        s[hp] = 25;
        instance_destroy(s);
        // The write goes through the reference after the destroy: 25 - 1 = 24 shows that the
        // instance's variables last until the handler returns.
        s[hp] -= 1;
        seen_after = !instance_exists(obj_player) && s[hp] == 24;
    });
    // End step comes after step in the same frame, so running this handler would mean the
    // destroyed player was still visited.
    game.replace("gml_Object_obj_player_Step_2", [](Instance& s, Instance&) { FAIL() << "later stages skip it"; });
    auto& w = game.start();
    w.frame();
    EXPECT_TRUE(seen_after);
    EXPECT_EQ(w.first(obj_player), nullptr);
}

TEST(Rooms, OfTwoRequestsInOneFrameTheLastWins) {
    {
        test::Game game;
        // The end of the game is requested last, so the restart is dropped and frame() returns
        // false.
        game.replace("gml_Object_obj_player_Step_0", [](Instance&, Instance&) { room_restart(); game_end(); });
        auto& w = game.start();
        EXPECT_FALSE(w.frame());
        EXPECT_TRUE(w.ended());
    }
    {
        test::Game game;
        game.replace("gml_Object_obj_player_Step_0", [](Instance&, Instance&) {
            // The floor count sits on the run state, which outlives the restart. Raising it to 2
            // keeps the rebuilt player from asking again.
            if (of(obj_persistent)[floors].get() == 1) {
                game_end();
                room_restart();
                of(obj_persistent)[floors] = 2;
            }
        });
        auto& w = game.start();
        // The id is kept rather than the instance, because the restart replaces the player.
        int player = test::the(obj_player).id;
        EXPECT_TRUE(w.frame());
        EXPECT_FALSE(w.ended());
        EXPECT_NE(test::the(obj_player).id, player);  // the room was built again
    }
}

TEST(Rooms, RoomRestartKeepsTheRunStateAndGameRestartMakesItAnew) {
    test::Game game;
    auto& w = game.start();
    EXPECT_EQ(w.room(), rm_randuntest);
    Instance& run = test::the(obj_persistent);
    // Copied out because the game restart below replaces this instance, after which the reference
    // must not be used.
    int run_id = run.id;
    // 7 and 3 differ from the starting values 25 and 0, so kept state cannot be mistaken for fresh
    // state.
    run[hp] = 7;
    run[skeletons] = 3;
    global.DEBUG = 1;
    // A request made between frames is carried out by the next frame() call.
    room_restart();
    w.frame();
    EXPECT_EQ(test::the(obj_persistent).id, run_id);
    EXPECT_EQ(test::the(obj_persistent)[hp], 7);
    EXPECT_EQ(global.DEBUG, 1);

    game_restart();
    w.frame();
    Instance& fresh = test::the(obj_persistent);
    EXPECT_NE(fresh.id, run_id);
    // The old run state must be gone, not merely joined by a second one.
    EXPECT_EQ(w.count(obj_persistent), 1);
    EXPECT_EQ(fresh[hp], 25);
    EXPECT_EQ(fresh[skeletons], 0);
    EXPECT_EQ(fresh[floors], 1);
    EXPECT_EQ(global.DEBUG, 0);
    EXPECT_EQ(w.room(), rm_randuntest);
}

TEST(Rooms, FirstRoomIsLeftBeforeAnyStep) {
    test::Game game;
    static int init_steps = 0;
    game.replace("gml_Object_obj_persistent_Step_0", [](Instance&, Instance&) {
        // Only steps taken in the first room count; the run state goes on stepping in later rooms.
        if (engine::world().room() == rm_init) ++init_steps;
    });
    auto& w = game.start();
    EXPECT_EQ(w.room(), rm_randuntest);
    w.frame();
    EXPECT_EQ(init_steps, 0);
    // The six placed instances, the player before the floor walker, after the carried-over run state.
    const std::vector<int> placed = {obj_player, obj_controller, obj_camera, obj_lighting, obj_randun_controller,
                                     obj_floor_handler};
    // The list is filtered but keeps the creation order, so other instances in the room do not
    // disturb the comparison.
    std::vector<int> kinds;
    for (const auto& p : w.instances())
        if (std::find(placed.begin(), placed.end(), p->object_index) != placed.end()) kinds.push_back(p->object_index);
    EXPECT_EQ(kinds, placed);
    EXPECT_EQ(w.instances().front()->object_index, obj_persistent);
}

TEST(Instances, ThroughAKindReadsTheFirstAndWritesAll) {
    test::Game game;
    auto& w = game.start();
    int a = instance_create(10, 10, obj_skeleton);
    int b = instance_create(20, 20, obj_skeleton_old);
    EXPECT_TRUE(instance_exists(par_enemy_common));
    // Both skeleton kinds count as their parent kind, and nothing else present does.
    EXPECT_EQ(w.count(par_enemy_common), w.count(obj_skeleton) + w.count(obj_skeleton_old));
    of(par_enemy_common)[spotted] = 1;
    EXPECT_EQ(instance_by_id(a)->operator[](spotted), 1);
    EXPECT_EQ(instance_by_id(b)->operator[](spotted), 1);
    of(obj_skeleton_old).x = 5;
    EXPECT_EQ(instance_by_id(b)->x, 5);
    // The first live instance is the earliest created one.
    EXPECT_EQ(of(par_enemy_common).x.get(), instance_by_id(w.first(par_enemy_common)->id)->x);
    instance_destroy(*instance_by_id(a));
    // Written as an equivalence so that it holds whether or not other skeletons remain.
    EXPECT_EQ(w.first(obj_skeleton) == nullptr, w.count(obj_skeleton) == 0);
    // Writing a game variable through a kind with no instance does nothing;
    // a built-in property is a run-time error.
    with(obj_sword_hit, [](Instance& s) { instance_destroy(s); });
    of(obj_sword_hit)[timer] = 3;
    EXPECT_TRUE(of(obj_sword_hit)[timer].get().is_undefined());
    try {
        of(obj_sword_hit).alarm[0] = 3;
        FAIL() << "no instance to write";
    } catch (const engine::RuntimeError& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to find any instance for object index '13'");
    }
}

TEST(RunState, PlayTimeClockReadsHoursMinutesSecondsAndStopsAtDeath) {
    test::Game game;
    auto& w = game.start();
    Instance& run = test::the(obj_persistent);
    // The expected fields are whole parts: 3725 s = 1 * 3600 + 2 * 60 + 5. For 59.9 s, the frame's
    // extra 1/60 s gives about 59.92, still second 59.
    struct Case { double seconds, hrs, min, sec; } cases[] = {{3725, 1, 2, 5}, {59.9, 0, 0, 59}, {0, 0, 0, 0}};
    for (const auto& c : cases) {
        // The next frame reads the clock a frame later (1/60 s): still within the same second.
        run[get_timer_old] = get_timer() - c.seconds * 1000000;
        w.frame();
        EXPECT_EQ(run[phrs], c.hrs) << c.seconds;
        EXPECT_EQ(run[pmin], c.min) << c.seconds;
        EXPECT_EQ(run[psec], c.sec) << c.seconds;
    }
    // The timer counts microseconds, so this puts the start 90 s back, which must read 1 minute 30
    // seconds.
    run[get_timer_old] = get_timer() - 90e6;
    w.frame();
    const double stopped = run[per_timer].real();
    test::the(obj_player)[hp] = 0;
    // At 60 steps a second this is two seconds, enough for a running clock to move on to 32
    // seconds.
    game.frames(120);
    EXPECT_EQ(run[per_timer], stopped);
    EXPECT_EQ(run[pmin], 1);
    EXPECT_EQ(run[psec], 30);
}

// Written by the failing handler and read afterwards to build the expected message.
int g_error_line = 0;

TEST(Errors, RunTimeErrorPrintsTheChainAndEndsWithStatusOne) {
    test::Game game;
    game.replace("gml_Object_obj_player_Step_0", [](Instance&, Instance&) {
        with(obj_sword_hit, [](Instance& s) { instance_destroy(s); });
        // The failing statement must stay on the very next line, because the reported line number
        // is compared with this one.
        g_error_line = __LINE__ + 1;
        of(obj_sword_hit).alarm[0] = 3;
    });
    headless::Options options;
    options.headless = true;
    // The first frame already fails, so the remaining ones are never run and the message appears
    // once.
    options.frames = 3;
    testing::internal::CaptureStderr();
    // The run builds its own world; passing the test's registration is what brings the replaced
    // handler into it.
    int status = headless::run_headless(options, test::Game::registration);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1);
    EXPECT_EQ(err, "Unable to find any instance for object index '13'\n"
                   "called from - gml_Object_obj_player_Step_0 (line " + std::to_string(g_error_line) + ")\n");
}

}  // namespace
}  // namespace vintra
