/*
 * Turns a command line into a windowless run of the game that can leave screenshots and JSON dumps
 * behind. Parsing fills the options without touching the disk; the run then checks the named files
 * before the first frame, so a wrong path costs no long run. Scripted events go in through the
 * platform's poll and pictures come back through its present, while a callback after each frame
 * writes dumps and handles frames that drew nothing. Such a frame may need a picture that was not
 * kept, and a second run with the same script and seed then produces it.
 */
#include "platform/headless/headless.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <stdexcept>

#include "engine/png.h"
#include "engine/world.h"
#include "platform/headless/dump.h"
#include "platform/headless/quote.h"

namespace vintra::headless {
namespace {

// Saves an image as PNG; a file that cannot be written is a clear error.
void write_screenshot(const std::string& path, const engine::Image& image) {
    // The PNG error becomes a plain runtime_error, which run_headless reports with status 2 like
    // its other file errors.
    try {
        engine::write_png(path, image);
    } catch (const engine::PngError&) {
        throw std::runtime_error("cannot write screenshot " + in_quotes(path));
    }
}

}  // namespace

// next_ moves forward and never back, so the script must be ordered by frame. An event whose frame
// has already passed is still applied at the next poll: one for frame 3 first seen at poll 5 takes
// effect at 5.
void HeadlessPlatform::poll(int64_t frame, engine::Input& input) {
    while (next_ < script_.size() && script_[next_].frame <= frame) apply(script_[next_++], input);
}

void HeadlessPlatform::present(int64_t frame, const engine::Image& image) {
    // The picture and its number are stored even when no shot is due, because a later frame that
    // draws nothing may have to be saved from them. The two must change together, as run_headless
    // trusts the number to say which picture is held.
    last_ = image;
    last_number_ = frame;
    auto it = shots_.find(frame);
    if (it == shots_.end()) return;
    for (const std::string& path : it->second) write_screenshot(path, image);
}

const char* usage() {
    return "usage: vintra                            play in a window\n"
           "       vintra --headless --frames N      run N frames with no window, then end\n"
           "              --seed N                   clock start in microseconds (default 0)\n"
           "              --input FILE               scripted input\n"
           "              --dump FILE                after the last frame write the world as JSON\n"
           "              --dump-every K             with --dump: one JSON object per line every K frames\n"
           "              --screenshot F:FILE.png    save frame F as the window would show it; may repeat\n"
           "       vintra --help\n";
}

namespace {

namespace fs = std::filesystem;

constexpr int64_t kMostFrames = 1'000'000'000;
// The clock's start: an exact double, and far enough from the end of its
// range that no run of a billion frames overflows it.
constexpr int64_t kMostSeed = int64_t{1} << 53;

// The options that take a value; all but --screenshot are given at most once.
constexpr std::array<std::string_view, 6> kValued = {"--frames", "--seed", "--input",
                                                     "--dump", "--dump-every", "--screenshot"};

// The whole text must be a number: "12x" stops at the x and is refused, though out already holds
// 12 by then. Callers must not use out after a false.
bool to_int(std::string_view s, int64_t& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

// Options are judged one by one in the loop, and the rules between them afterwards, so their order
// on the command line does not matter. On false, error holds the message and o may be partly
// filled.
bool parse_options(int argc, const char* const* argv, Options& o, std::string& error) {
    auto fail = [&](std::string what) {
        error = std::move(what);
        return false;
    };
    // Names of the valued options seen so far, used to catch repeats and to notice a value option
    // without --headless.
    std::vector<std::string> given;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            o.help = true;
            continue;
        }
        if (arg == "--headless") {
            o.headless = true;
            continue;
        }
        if (std::find(kValued.begin(), kValued.end(), arg) == kValued.end())
            return fail("unknown argument " + in_quotes(arg));
        if (i + 1 >= argc) return fail(arg + " needs a value");
        // The next argument is taken as the value whatever it looks like, so "--input --dump"
        // names a file called --dump.
        const std::string v = argv[++i];
        if (v.empty()) return fail(arg + " has an empty value");
        if (arg != "--screenshot" && std::find(given.begin(), given.end(), arg) != given.end())
            return fail(arg + " is given twice");
        given.push_back(arg);
        auto number = [&](int64_t& out, int64_t least, int64_t most, const char* range) {
            if (to_int(v, out) && out >= least && out <= most) return true;
            return fail(arg + " takes a whole number " + range + ", not " + in_quotes(v));
        };
        bool ok = true;
        if (arg == "--frames") {
            ok = number(o.frames, 1, kMostFrames, "from 1 to 1000000000");
        } else if (arg == "--seed") {
            ok = number(o.seed, 0, kMostSeed, "from 0 to 2^53");
        } else if (arg == "--dump-every") {
            ok = number(o.dump_every, 1, std::numeric_limits<int64_t>::max(), "from 1");
        } else if (arg == "--input") {
            o.input = v;
        } else if (arg == "--dump") {
            o.dump = v;
        } else {
            // The last branch handles --screenshot, the one name in kValued not tested above; a
            // name added there needs its own branch. The first colon splits the value, so
            // "10:a:b.png" is frame 10 and file "a:b.png", while "5:" fails for want of a name.
            auto colon = v.find(':');
            int64_t frame = 0;
            if (colon == std::string::npos || !to_int(std::string_view(v).substr(0, colon), frame) || frame < 1 ||
                frame > kMostFrames || colon + 1 >= v.size())
                return fail("--screenshot takes F:FILE.png with F from 1 to 1000000000, not " + in_quotes(v));
            o.screenshots.emplace_back(frame, v.substr(colon + 1));
        }
        if (!ok) return false;
    }
    // Help skips the rules between options, but a bad argument anywhere in the loop has already
    // failed.
    if (o.help) return true;
    if (!o.headless && !given.empty())
        return fail("--frames, --seed, --input, --dump, --dump-every and --screenshot need --headless");
    // Zero can stand for "not given" because --frames accepts nothing below 1.
    if (o.headless && o.frames == 0) return fail("--headless needs --frames N");
    if (o.dump_every > 0 && !o.dump) return fail("--dump-every needs --dump FILE");
    for (const auto& [frame, path] : o.screenshots)
        if (frame > o.frames)
            return fail("--screenshot " + in_quotes(std::to_string(frame) + ":" + path) + " is after the last frame, " +
                        std::to_string(o.frames));
    return true;
}

bool check_files(const Options& o, std::string& error) {
    auto fail = [&](std::string what) {
        error = std::move(what);
        return false;
    };
    // Passing an error code keeps the filesystem queries from throwing; a failed is_directory
    // query simply answers false.
    std::error_code ec;
    if (o.input) {
        if (fs::is_directory(*o.input, ec)) return fail("--input " + in_quotes(*o.input) + " is a folder");
        if (access(o.input->c_str(), R_OK) != 0) return fail("cannot read input script " + in_quotes(*o.input));
    }
    std::vector<fs::path> outputs;
    auto output = [&](const std::string& flag, const std::string& name) {
        fs::path path(name);
        // A name ending in a slash has no filename part, so it is refused even when no such folder
        // exists yet.
        if (!path.has_filename() || fs::is_directory(path, ec)) return fail(flag + " " + in_quotes(name) + " is a folder");
        fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
        if (!fs::is_directory(folder, ec))
            return fail(flag + " " + in_quotes(name) + ": there is no folder " + in_quotes(folder.string()));
        // A device such as /dev/null may take any number of outputs; a file only one.
        if (fs::exists(path, ec) && !fs::is_regular_file(path, ec)) return true;
        // Names are compared in resolved form, so out/a.png and out/../out/a.png count as one file
        // when the folder out exists. If resolving fails, the path is tidied as text instead.
        fs::path where = fs::weakly_canonical(path, ec);
        if (ec) where = path.lexically_normal();
        if (std::find(outputs.begin(), outputs.end(), where) != outputs.end())
            return fail(in_quotes(name) + " is named by two outputs");
        outputs.push_back(where);
        return true;
    };
    if (o.dump && !output("--dump", *o.dump)) return false;
    for (const auto& [frame, path] : o.screenshots)
        if (!output("--screenshot", path)) return false;
    return true;
}

namespace {

// Runs the game from its start to frame `last` or to its end, calling
// after_frame(world, more) after every frame; returns the frames run.
template <class AfterFrame>
int64_t run_game(RegisterFunction register_game, HeadlessPlatform& platform, int64_t seed, int64_t last,
                 AfterFrame after_frame) {
    // The world lives for this call alone, so a second run can follow once the first returns. The
    // virtual clock and the fixed seed let that run repeat the first.
    engine::World world(register_game, platform, {engine::ClockMode::Virtual, seed});
    world.start();
    while (world.frames_run() < last) {
        bool more = world.frame();
        // The callback also runs for the frame that ended the game, before the loop stops, so that
        // frame can still be dumped.
        after_frame(world, more);
        if (!more) break;
    }
    return world.frames_run();
}

}  // namespace

int run_headless(const Options& o, RegisterFunction register_game) {
    auto bad = [](const std::string& what) {
        std::cerr << "vintra: " << what << "\n";
        return 2;
    };
    std::string error;
    if (!check_files(o, error)) return bad(error);
    std::vector<ScriptEvent> script;
    if (o.input) {
        std::ifstream in(*o.input, std::ios::binary);
        try {
            if (in) script = parse_input_script(in, *o.input);
        } catch (const ScriptError& e) {
            return bad(e.what());
        }
        // One test covers both failures: a file that did not open and a read that broke off each
        // leave the end-of-file flag unset. It relies on the parser reading to the very end.
        if (!in.eof()) return bad("cannot read input script " + in_quotes(*o.input));
    }
    std::ofstream dump;
    if (o.dump) {
        dump.open(*o.dump, std::ios::binary | std::ios::trunc);
        if (!dump) return bad("cannot write dump file " + in_quotes(*o.dump));
    }

    // Ordered by frame and open to several files per frame, which the equal_range and upper_bound
    // lookups below depend on.
    std::multimap<int64_t, std::string> shots(o.screenshots.begin(), o.screenshots.end());
    // Screenshots of frames that drew nothing, whose last drawn frame was not
    // kept: (that frame, the file), made by running the game again to it.
    std::vector<std::pair<int64_t, std::string>> again;
    int64_t ran = 0;
    try {
        HeadlessPlatform platform(script);
        for (const auto& [frame, path] : shots) platform.screenshot(frame, path);
        ran = run_game(register_game, platform, o.seed, o.frames, [&](engine::World& world, bool more) {
            int64_t frame = world.frames_run(), drawn = world.last_drawn();
            // A frame that drew nothing shows the last frame drawn.
            if (drawn != frame) {
                // Shots asked for at frame 10 when the last drawn frame was 8 are saved from the
                // platform's picture if it holds number 8; otherwise 8 is noted for the second
                // run.
                auto [from, to] = shots.equal_range(frame);
                for (auto it = from; it != to; ++it) {
                    if (drawn == 0) {
                        // Nothing drawn yet: the window is black.
                        const engine::View& view = world.views()[0];
                        int w = static_cast<int>(view.w), h = static_cast<int>(view.h);
                        // The sizes are widened before multiplying, so the pixel count is not
                        // computed in int.
                        write_screenshot(it->second, {w, h, std::vector<uint32_t>(size_t(w) * size_t(h), 0xFF000000u)});
                    } else if (drawn == platform.last_frame_number()) {
                        write_screenshot(it->second, platform.last_frame());
                    } else {
                        again.emplace_back(drawn, it->second);
                    }
                }
            }
            // The last frame that ran, and with --dump-every every K-th frame before it.
            bool last = !more || frame == o.frames;
            // With 10 frames and K = 4 this writes frames 4, 8 and 10; with 8 frames, 4 and 8, the
            // last one once. Testing dump_every first avoids a remainder by zero.
            if (o.dump && (last || (o.dump_every > 0 && frame % o.dump_every == 0)))
                dump << dump_world(world).dump() << "\n";
        });
        // Buffered output may fail only when flushed, so the stream is tested after this. Earlier
        // write errors stay set in it and show up here too.
        dump.flush();
        if (o.dump && !dump) return bad("cannot write dump file " + in_quotes(*o.dump));
        if (!again.empty()) {
            HeadlessPlatform replay(script);
            int64_t last = 0;
            for (const auto& [frame, path] : again) {
                replay.screenshot(frame, path);
                // The second run goes no further than the latest picture needed. Its callback is
                // empty, so nothing is dumped twice, and ran keeps the first run's count.
                last = std::max(last, frame);
            }
            run_game(register_game, replay, o.seed, last, [](engine::World&, bool) {});
        }
    } catch (const engine::RuntimeError& e) {
        std::cerr << e.report();
        return 1;
    } catch (const engine::AssetError& e) {
        std::cerr << "vintra: " << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        // Errors not caught above, such as an unwritable screenshot, give status 2, while the
        // engine's own give 1.
        return bad(e.what());
    }
    int status = 0;
    // Starts past the last frame that ran: with ran = 50, a shot at 50 is passed over and one at
    // 60 is reported. The run still counts as finished, but status 3 tells the caller that files
    // are absent.
    for (auto it = shots.upper_bound(ran); it != shots.end(); ++it) {
        std::cerr << "vintra: the game ended at frame " << ran << "; " << shortened(it->second) << " (frame "
                  << it->first << ") was not written\n";
        status = 3;
    }
    return status;
}

}  // namespace vintra::headless
