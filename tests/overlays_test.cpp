// The overlays over view 0 on headless frames: the backdrop's fade, the
// loading screen with its progress icons and done marks, the death screen,
// the HUD, the ladder prompts, the info panel's slide, the debug overlay and
// the draw state the handler leaves. Nothing steps and only the controller's
// draw handler draws, so each frame is the overlay's alone; a probe paints
// what should be there with the rasterizer and compares the pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "asset_ids.h"
#include "engine/draw.h"
#include "harness.h"

namespace vintra {
namespace {

using enum Var;
using engine::HAlign;
using engine::VAlign;

void nothing(Instance&, Instance&) {}

// Colours keep red in the low byte, then green, then blue: 43 + 42 * 256 + 71 * 65536 is 0x472A2B,
// that is red 0x2B, green 0x2A, blue 0x47. The top byte is zero, so a pixel has to lose its alpha
// in rgb() before it can equal one of these.
constexpr int kDark = 43 + 42 * 256 + 71 * 65536;
constexpr int kLight = 253 + 213 * 256 + 209 * 65536;
constexpr int kRed = 233 + 105 * 256 + 152 * 65536;
constexpr int kGreen = 147 + 200 * 256 + 88 * 65536;
constexpr int kBlue = 157 + 204 * 256 + 232 * 65536;

// View 0 where the dungeon room starts it; nothing moves it here.
constexpr float kX = 720, kY = 860, kW = 640, kH = 360;
// 720 + 640 / 2 = 1040 in room coordinates, which is column 320 of the frame.
constexpr float kMidX = kX + kW / 2;

// The dungeon room, generation over, with every step, alarm and draw row
// but the controller's draw emptied.
struct Overlay {
    // Declared before the constructor body runs, so the handlers can be replaced on it there
    // before start() brings up the world that the pointer below refers to.
    test::Game game;
    engine::World* w = nullptr;

    Overlay() {
        // The game's own registration table supplies the handler names, so an object added to the
        // game later has its steps, alarms and draws emptied without a change here.
        RegistrationRecord record{};
        register_game(&record);
        // The name decides what is emptied: "_Step_" matches a step event of any number, and the
        // "gml_Object_" prefix keeps scripts out of it. The controller's Draw_0 is the one draw
        // row left in place, as it is what these tests look at.
        for (uint32_t i = 0; i < record.function_count; ++i) {
            std::string row = record.functions[i].name;
            bool moves = row.find("_Step_") != std::string::npos || row.find("_Alarm_") != std::string::npos;
            bool draws = row.find("_Draw_") != std::string::npos && row != "gml_Object_obj_controller_Draw_0";
            if (row.starts_with("gml_Object_") && (moves || draws)) game.replace(row, nothing);
        }
        // Create rows match none of the patterns above, so these three are named. The tests create
        // these objects just for their presence or their sprite, and need them without the setup
        // their own Create would do.
        for (const char* row : {"gml_Object_obj_floor_handler_Create_0", "gml_Object_obj_wall_handler_Create_0",
                                "gml_Object_obj_cu_bullet_Create_0"})
            game.replace(row, nothing);
        w = &game.start();
        // A floor handler that came with the room would count as a running pass and hold back the
        // done marks, so the tests start with none and create their own where they want one.
        with(obj_floor_handler, [](Instance& i) { instance_destroy(i); });
        // With the steps emptied nothing changes these two afterwards. A gen_timer of 0 gives a
        // title without dots, which the tests that leave it alone rely on.
        of(obj_randun_controller)[gen_loading] = 0;
        of(obj_randun_controller)[gen_timer] = 0;
        game.platform().draw_every_frame(true);
    }
    Instance& controller() { return test::the(obj_controller); }
    Instance& player() { return test::the(obj_player); }
    // Runs one whole frame and returns its pixels; this needs the draw_every_frame(true) of the
    // constructor. As the steps are emptied, values a test has set are still there when the
    // controller draws.
    engine::Image frame() {
        w->frame();
        return game.platform().last_frame();
    }
};

// ---- The probe ---------------------------------------------------------------

using Paint = std::function<void(const engine::Target&)>;

// Builds the paint without drawing. The closure holds copies of its arguments, string included,
// and looks up the font only when called, so an Overlay must be alive by then. Positions are room
// coordinates; the one colour fills all four colour arguments.
Paint text(int font, float x, float y, std::string s, HAlign h, VAlign v, int colour, float alpha = 1) {
    return [=](const engine::Target& t) {
        const uint32_t c = static_cast<uint32_t>(colour);
        engine::draw_text(t, engine::world().assets().fonts.at(static_cast<size_t>(font)), x, y, s, h, v, c, c, c, c,
                          alpha, {});
    };
}

// Draws at scale 1 without rotation, placed by the sprite's own origin, so x and y mean the same
// as in the game's draw calls. The white default tint leaves the image's colours as they are.
Paint sprite(int index, int frame, float x, float y, int tint = c_white, float alpha = 1) {
    return [=](const engine::Target& t) {
        const engine::SpriteAsset& s = *engine::world().sprite(index);
        engine::draw_image(t, s.frames.at(static_cast<size_t>(frame)), static_cast<float>(s.xorigin),
                           static_cast<float>(s.yorigin), x, y, 1, 1, 0, static_cast<uint32_t>(tint), alpha, {});
    };
}

// A text over its dark drop shadow one pixel lower.
Paint shadowed(int font, float x, float y, std::string s, HAlign h, float alpha = 1) {
    // The shadow has to go first: the two overlap, and painted second it would darken white pixels
    // of the text. On a view already cleared to kDark the shadow alone changes nothing.
    return [=](const engine::Target& t) {
        text(font, x, y + 1, s, h, VAlign::Top, kDark, alpha)(t);
        text(font, x, y, s, h, VAlign::Top, c_white, alpha)(t);
    };
}

// Drops the alpha byte, so that frame pixels, surface pixels and the colour constants compare by
// colour alone.
uint32_t rgb(uint32_t pixel) { return pixel & 0xFFFFFFu; }

// The frame shows what the paints draw over the plain dark view: every pixel
// of the box that they change is as they leave it.
testing::AssertionResult shows(const engine::Image& frame, std::initializer_list<Paint> paints) {
    // The expected picture starts as the frame's size in solid kDark, the same plain view that
    // plain() looks for.
    engine::Surface want(frame.width, frame.height);
    want.clear(kDark, 1);
    // Paints run in list order, later ones over earlier ones, so a test must list them as the
    // overlay draws them. The target's origin (720, 860) puts that room point on pixel (0, 0).
    for (const Paint& p : paints) p({&want, kX, kY});
    // The box starts inside out, so the first changed pixel sets all four sides, and right stays
    // -1 if no pixel changes.
    int left = frame.width, top = frame.height, right = -1, bottom = -1;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x)
            if (rgb(want.pixel(x, y)) != static_cast<uint32_t>(kDark)) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    // Without this an empty box would compare no pixels and pass, hiding a wrong position or a
    // blank sprite in the test itself.
    if (right < 0) return testing::AssertionFailure() << "the paints draw nothing";
    // The comparison covers the dark gaps inside the box too, so anything extra drawn between the
    // paints fails; what lies outside the box goes unnoticed. wrong++ runs for each differing
    // pixel, but its negation is true only while the count is 0, so fx and fy keep the first one.
    int wrong = 0, fx = 0, fy = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            if (rgb(frame.pixels[static_cast<size_t>(y * frame.width + x)]) != rgb(want.pixel(x, y)) && !wrong++)
                fx = x, fy = y;
    if (wrong)
        return testing::AssertionFailure() << wrong << " pixels of the box (" << left << ", " << top << ")-(" << right
                                           << ", " << bottom << ") differ, the first at (" << fx << ", " << fy << ")";
    return testing::AssertionSuccess();
}

// Nothing but the dark view in the box of view pixels, corners included.
testing::AssertionResult plain(const engine::Image& frame, int left, int top, int right, int bottom) {
    // Both ends are inclusive and unchecked, so the box must lie within the frame: 639 and 359 are
    // the last column and row of the 640 x 360 view.
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            if (rgb(frame.pixels[static_cast<size_t>(y * frame.width + x)]) != static_cast<uint32_t>(kDark))
                return testing::AssertionFailure() << "drawn at (" << x << ", " << y << ")";
    return testing::AssertionSuccess();
}

// The info prompt and the credit line in the bottom corners.
Paint bottom_lines() {
    // Each line is anchored by its outer bottom corner, so it stays 4 pixels from both edges
    // however wide its text is.
    return [](const engine::Target& t) {
        text(fnt_piczel, kX + 4, kY + kH - 4, "\u1E08/\u1E51 Info", HAlign::Left, VAlign::Bottom, c_white)(t);
        text(fnt_piczel, kX + kW - 4, kY + kH - 4, "VINTRA v0.5", HAlign::Right, VAlign::Bottom, c_white)(t);
    };
}

// ---- The tests ---------------------------------------------------------------

TEST(OverlayBackdrop, HidesTheDungeonAtLoadAlphaOneAndFadesWithIt) {
    Overlay o;
    // The bullet lands on view pixel (320, 180), the middle of the box checked next, so a backdrop
    // that is not fully opaque would show it.
    instance_create(kMidX, kY + 180, obj_cu_bullet);  // drawn with its sprite, under the overlay
    o.controller()[load_alpha] = 1;
    EXPECT_TRUE(plain(o.frame(), 300, 160, 340, 200));
    o.controller()[load_alpha] = 0;
    EXPECT_TRUE(shows(o.frame(), {sprite(spr_cu_bullet, 0, kMidX, kY + 180)}));
    o.controller()[load_alpha] = 0.4;
    // The rectangle comes after the sprite, so the bullet keeps six tenths of its colour and takes
    // four tenths from kDark. Bare background stays kDark whatever the opacity, which is why
    // something must lie under the backdrop for the fade to be seen.
    EXPECT_TRUE(shows(o.frame(), {sprite(spr_cu_bullet, 0, kMidX, kY + 180), [](const engine::Target& t) {
                                      engine::draw_rectangle(t, kX, kY, kX + kW, kY + kH, false, kDark, 0.4f, {});
                                  }}));
}

// load_alpha is left as the room start gives it, with no step to fade it, so the loading screen is
// up. The cases vary the dots with gen_timer, the icon image with load_img, and the time's
// padding: two digits each, while 100 hours take three.
TEST(OverlayLoadingScreen, ShowsTheFloorTheDotsThePlayTimeTheBlinkingIconsAndTheBottomLines) {
    struct Case {
        double gen_timer, floors, phrs, pmin, psec, load_img;
        const char *title, *time;
    } cases[] = {
        {0, 1, 0, 3, 7, 1, "Generating Dungeon floor 1#", "00:03:07"},
        {625000, 3, 1, 2, 3, 0, "Generating Dungeon floor 3#..", "01:02:03"},
        {875000, 12, 100, 0, 0, 1, "Generating Dungeon floor 12#....", "100:00:00"},
    };
    for (const auto& c : cases) {
        Overlay o;
        Instance& p = test::the(obj_persistent);
        of(obj_randun_controller)[gen_timer] = c.gen_timer;
        // The loading screen takes the floor number from the persistent object, whereas the HUD
        // shows the player's own floors.
        p[floors] = c.floors;
        p[phrs] = c.phrs;
        p[pmin] = c.pmin;
        p[psec] = c.psec;
        o.controller()[load_img] = c.load_img;
        // Both icons share this image number. The done marks stay on image 0 and are expected in
        // each case, since no handler exists here.
        int frame = static_cast<int>(c.load_img);
        EXPECT_TRUE(shows(o.frame(), {text(fnt_amatic, kMidX, kY + 64, c.title, HAlign::Center, VAlign::Top, kLight),
                                      text(fnt_piczel, kMidX, kY + kH - 16, c.time, HAlign::Center, VAlign::Top,
                                           c_white),
                                      sprite(spr_load_floor, frame, kX + 192, kY + kH - 128),
                                      sprite(spr_load_wall, frame, kX + kW - 192, kY + kH - 128),
                                      sprite(spr_load_done, 0, kX + 192, kY + kH - 80),
                                      sprite(spr_load_done, 0, kX + kW - 192, kY + kH - 80), bottom_lines()}))
            << c.title;
    }
}

// The floor mark needs the walker gone; the wall mark needs both gone. So with only the walker
// running the wall mark is missing too, although no wall handler exists yet.
TEST(OverlayLoadingScreen, MarksEachPassDoneOnceItsHandlerIsGone) {
    struct Case {
        const char* what;
        bool walker, wall_pass, floor_mark, wall_mark;
    } cases[] = {
        {"floor walker running", true, false, false, false},
        {"wall pass running", false, true, true, false},
        {"both (no mark while the walker runs)", true, true, false, false},
        {"generation over", false, false, true, true},
    };
    for (const auto& c : cases) {
        Overlay o;
        // Presence is all that counts: with their Create, Step and Alarm rows emptied, these
        // handlers neither generate anything nor remove themselves.
        if (c.walker) instance_create(0, 0, obj_floor_handler);
        if (c.wall_pass) instance_create(0, 0, obj_wall_handler);
        engine::Image f = o.frame();
        // A mark is 16 pixels square, 48 below its icon.
        if (c.floor_mark)
            EXPECT_TRUE(shows(f, {sprite(spr_load_done, 0, kX + 192, kY + kH - 80)})) << c.what;
        else
            EXPECT_TRUE(plain(f, 184, 272, 199, 287)) << c.what;
        // The right mark is centred on view pixel (640 - 192, 360 - 80) = (448, 280), so its 16
        // pixels span 440 to 455 across and 272 to 287 down.
        if (c.wall_mark)
            EXPECT_TRUE(shows(f, {sprite(spr_load_done, 0, kX + kW - 192, kY + kH - 80)})) << c.what;
        else
            EXPECT_TRUE(plain(f, 440, 272, 455, 287)) << c.what;
    }
}

TEST(OverlayDeathScreen, ShowsTheRunInFourColouredRowsWithTheRestartInput) {
    Overlay o;
    Instance& p = test::the(obj_persistent);
    // Zero health is what switches the screen. The flowers also come from the player, while floor,
    // kills and play time come from the persistent object.
    o.player()[hp] = 0;
    o.player()[flowers] = 7;
    p[floors] = 4;
    p[skeletons] = 12;
    p[pmin] = 3;
    p[psec] = 7;
    of(obj_randun_controller)[gen_timer] = 875000;
    engine::Image f = o.frame();
    // All rows are drawn from the same point, and each leading # moves the text down a line. That
    // lets every row have its own colour: one # puts the flowers on the second line, three put the
    // time on the fourth.
    auto row = [](const char* s, int colour) {
        return text(fnt_piczel, kMidX, kY + 128, s, HAlign::Center, VAlign::Top, colour);
    };
    EXPECT_TRUE(shows(f, {text(fnt_amatic, kMidX, kY + 64, "You died!#....", HAlign::Center, VAlign::Top, kLight),
                          row("Died on floor: 4", kBlue), row("#Flowers picked: 7", kRed),
                          row("##Bad guys killed: 12", kGreen),
                          row("###Time: 00:03:07##\u1EA9/\u1E41 - Try delving into the Voradaz or Uzudeva again!",
                              c_white),
                          bottom_lines()}));
    // The box takes in the places of both icons, around (192, 232) and (448, 232), and of both
    // done marks at row 280.
    EXPECT_TRUE(plain(f, 150, 200, 500, 300));  // no progress icons
}

// A number counts as true only above 0.5, so health 1 is alive while exactly 0.5 is dead, as are 0
// and negative values. The titles have no dots because gen_timer is 0.
TEST(OverlayDeathScreen, TakesOverOnceThePlayersHealthIsNoLongerTrue) {
    struct Case {
        double hp;
        const char* title;
    } cases[] = {{25, "Generating Dungeon floor 1#"}, {1, "Generating Dungeon floor 1#"},
                 {0.5, "You died!#"},                 {0, "You died!#"},
                 {-3, "You died!#"}};
    for (const auto& c : cases) {
        Overlay o;
        o.player()[hp] = c.hp;
        EXPECT_TRUE(shows(o.frame(), {text(fnt_amatic, kMidX, kY + 64, c.title, HAlign::Center, VAlign::Top, kLight)}))
            << c.hp;
    }
}

TEST(OverlayHud, ShowsHealthFlowersAndFloorInPlayAndNothingOnTheLoadingScreen) {
    Overlay o;
    o.player()[hp] = 17;
    o.player()[flowers] = 4;
    o.player()[floors] = 2;
    // At full opacity the HUD must be absent rather than covered, as the overlay draws over the
    // backdrop; the top 31 rows have to be plain.
    o.controller()[load_alpha] = 1;
    EXPECT_TRUE(plain(o.frame(), 0, 0, 639, 30));
    o.controller()[load_alpha] = 0;
    // Each icon is painted twice, first tinted dark one pixel lower as its shadow, then in its own
    // colours. The flowers side mirrors the health side, measured from the right edge and right
    // aligned.
    EXPECT_TRUE(shows(o.frame(), {sprite(spr_hud_hp, 0, kX + 8, kY + 9, kDark), sprite(spr_hud_hp, 0, kX + 8, kY + 8),
                                  shadowed(fnt_piczel, kX + 28, kY + 10, "x17", HAlign::Left),
                                  sprite(spr_hud_flowers, 0, kX + kW - 8, kY + 9, kDark),
                                  sprite(spr_hud_flowers, 0, kX + kW - 8, kY + 8),
                                  shadowed(fnt_piczel, kX + kW - 28, kY + 10, "4x", HAlign::Right),
                                  shadowed(fnt_piczel, kMidX, kY + 10, "Floor 2", HAlign::Center)}));
}

TEST(OverlayLadderPrompts, NameWhatTheLadderUnderThePlayerDoes) {
    const char* climb = "\u1EA9/\u1E41 Climb to next floor";
    const char* locked = "Defeat all enemies to unlock next floor";
    const char* leave = "\u1EA9/\u1E41 Leave the dungeon#(Exit the game)";
    // can_warp matters only together with the down ladder's colliding: the last case sets it alone
    // and expects no prompt.
    struct Case {
        const char* what;
        double down_colliding, can_warp, up_colliding;
        std::vector<const char*> prompts;
    } cases[] = {
        {"open down ladder", 1, 1, 0, {climb}},
        {"closed down ladder", 1, 0, 0, {locked}},
        {"up ladder", 0, 0, 1, {leave}},
        {"both, the down ladder's first", 1, 1, 1, {climb, leave}},
        {"near neither", 0, 1, 0, {}},
    };
    for (const auto& c : cases) {
        Overlay o;
        o.controller()[load_alpha] = 0;
        // Both ladders exist in every case, so the flags alone decide the prompts. They stand at
        // (0, 0), outside the view that starts at (720, 860), and their emptied steps cannot
        // overwrite the flags set below.
        Instance& down = *instance_by_id(instance_create(0, 0, obj_ladder_down));
        Instance& up = *instance_by_id(instance_create(0, 0, obj_ladder));
        down[colliding] = c.down_colliding;
        down[can_warp] = c.can_warp;
        up[colliding] = c.up_colliding;
        engine::Image f = o.frame();
        // The bottom 40 rows must be empty, which also shows that the info prompt and credit line
        // of the loading screen are not drawn in play.
        if (c.prompts.empty()) {
            EXPECT_TRUE(plain(f, 0, 320, 639, 359)) << c.what;
        } else if (c.prompts.size() == 1) {
            EXPECT_TRUE(shows(f, {shadowed(fnt_piczel, kMidX, kY + kH - 32, c.prompts[0], HAlign::Center)})) << c.what;
        } else {
            // Both prompts go to the same spot, so their order shows in the pixels: the up
            // ladder's text lies over the down ladder's.
            EXPECT_TRUE(shows(f, {shadowed(fnt_piczel, kMidX, kY + kH - 32, c.prompts[0], HAlign::Center),
                                  shadowed(fnt_piczel, kMidX, kY + kH - 32, c.prompts[1], HAlign::Center)}))
                << c.what;
        }
    }
}

TEST(OverlayInfoPanel, SlidesUpFromBelowTheViewBy208PixelsAndIsAlwaysOpaque) {
    // The panel's top edge is at room y 1220 - slide: at 0 it sits just below the view, at 208 on
    // view row 152. 150.5 covers a position between two pixels.
    for (double slide : {0.0, 104.0, 150.5, 208.0}) {
        Overlay o;
        o.controller()[load_alpha] = 0;
        o.controller()[panely] = slide;
        engine::Image f = o.frame();
        if (slide == 0)
            EXPECT_TRUE(plain(f, 0, 40, 639, 359));
        else
            EXPECT_TRUE(shows(f, {sprite(spr_info, 0, kMidX, static_cast<float>(kY + kH - slide))})) << slide;
    }
    // Over the loading screen its opaque pixels are its own.
    Overlay o;
    // load_alpha is not cleared this time, so the loading screen is drawn in the same frame and
    // would show through a panel that faded with it.
    o.controller()[panely] = 208;
    engine::Image f = o.frame();
    const engine::SpriteAsset& info = *engine::world().sprite(spr_info);
    const engine::Image& panel = info.frames.at(0);
    int opaque = 0;
    for (int y = 0; y < panel.height; ++y)
        for (int x = 0; x < panel.width; ++x) {
            uint32_t texel = panel.pixels[static_cast<size_t>(y * panel.width + x)];
            // Only fully opaque texels can be compared directly; a partly transparent one mixes
            // with the screen beneath.
            if (texel >> 24 != 255) continue;
            ++opaque;
            // A texel's frame position comes from the sprite's x origin and the open panel's top
            // row: column 320 - xorigin + x, row 360 - 208 + y = 152 + y.
            int fx = static_cast<int>(kW / 2) - info.xorigin + x, fy = static_cast<int>(kH) - 208 + y;
            ASSERT_EQ(rgb(f.pixels[static_cast<size_t>(fy * f.width + fx)]), rgb(texel)) << x << ", " << y;
        }
    // Makes sure the loop compared a real panel, since it would also pass with no opaque texel at
    // all.
    EXPECT_GT(opaque, 1000);
}

TEST(OverlayDebug, ListsTheInputAndStateValuesOpaqueOverTheLoadingScreen) {
    Overlay o;
    engine::Input& in = o.w->input();
    in.pad_connect(true);
    // The expected list fits a dead zone of 0.2 with the rest stretched back to 0 to 1: 0.2 gives
    // 0, 1 stays 1, and 0.6 gives (0.6 - 0.2) / 0.8 = 0.50, with the sign kept for -0.6.
    in.pad_axis(gp_axislh, 0.2f);  // inside the dead zone
    in.pad_axis(gp_axislv, 1);
    in.pad_axis(gp_axisrh, 0.6f);
    in.pad_axis(gp_axisrv, -0.6f);
    in.mouse_move(100.5f, 50);
    test::the(obj_cursor)[state] = "gamepad";
    o.player()[move_direction] = 45;
    test::the(obj_sword).image_angle = -30;
    // Away from a whole second, so the seconds shown are those of the frame.
    while (o.w->clock().frame_time() % 1000000 < 200000 || o.w->clock().frame_time() % 1000000 > 700000) o.frame();

    // Taken with the flag still off, this frame shows that the corner is empty on the loading
    // screen, so the text found there next comes from the debug list.
    engine::Image off = o.frame();
    EXPECT_TRUE(plain(off, 0, 0, 180, 184));
    global.DEBUG = 1;
    engine::Image on = o.frame();
    // Integer division drops the part of a second before scaling to milliseconds: a frame time of
    // 2345678 microseconds gives 2, then "2000". It is read after the frame is drawn, so it is
    // that frame's own time.
    std::string seconds = std::to_string(o.w->clock().frame_time() / 1000000 * 1000);
    // Whole values print without decimals and others with two, so 50 stays "50" and 100.5 becomes
    // "100.50".
    std::string list = "DEBUG VARIABLES#l axis h: 0#l axis v: 1#r axis h: 0.50#r axis v: -0.50"
                       "#mouse_x: 100.50#mouse_y: 50#cursor state: gamepad#move_dir: 45"
                       "#left_vib: 0#right_vib: 0#im angle: -30#im angle mod: -30#im angle mod: 30"
                       "#current time: " +
                       seconds + "#ww: 1280#wh: 720#c_dir: 45";
    EXPECT_TRUE(shows(on, {text(fnt_piczel, kX + 4, kY + 2, list, HAlign::Left, VAlign::Top, c_white)}));

    // Every frame ends with the settings the next one starts from.
    const engine::DrawState& s = o.w->renderer().state;
    // The overlay changes font, alignment, colour and opacity as it draws; one left changed would
    // carry over into whatever is drawn next without setting its own.
    EXPECT_EQ(s.font, fnt_piczel);
    EXPECT_EQ(s.halign, HAlign::Left);
    EXPECT_EQ(s.valign, VAlign::Top);
    EXPECT_EQ(s.colour, 0xFFFFFFu);
    EXPECT_EQ(s.alpha, 1);
}

}  // namespace
}  // namespace vintra
