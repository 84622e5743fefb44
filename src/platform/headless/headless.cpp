/*
 * Runs the game for a set number of frames without a window. parse_options checks the arguments
 * and fills Options; run_headless then loads the input script, opens the dump file, registers the
 * screenshots and steps the world until the frame limit or the game's own end. HeadlessPlatform
 * takes the window's place: poll feeds in scripted events and present keeps the picture and saves
 * the requested ones. The result is the exit status: 0 for a finished run, 1 for a game or asset
 * error, 2 for bad files or other failures.
 */
#include "platform/headless/headless.h"

#include <charconv>
#include <fstream>
#include <iostream>

#include "engine/png.h"
#include "engine/world.h"
#include "platform/headless/dump.h"

namespace vintra::headless {

// next_ only moves forward, so each event is applied once, and the script has to be in frame
// order: an early event listed behind a later one waits for it. From the start of a script with
// events at frames 1, 1 and 4, poll(1) applies two, poll(3) none and poll(4) the last.
void HeadlessPlatform::poll(int64_t frame, engine::Input& input) {
    while (next_ < script_.size() && script_[next_].frame <= frame) apply(script_[next_++], input);
}

// The image is kept for every frame, before the lookup, whether or not a screenshot was asked for.
// One frame may have several paths, and each gets its own file.
void HeadlessPlatform::present(int64_t frame, const engine::Image& image) {
    last_ = image;
    auto it = shots_.find(frame);
    if (it == shots_.end()) return;
    for (const std::string& path : it->second)
        engine::write_png(path, image);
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

// The whole text must be the number: "12x" stops early and is refused, as are an empty text, a
// leading plus or space, and a value too large for int64_t. out may already be changed when the
// result is false, as "12x" leaves 12 in it.
bool to_int(const std::string& s, int64_t& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

bool parse_options(int argc, const char* const* argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Advancing i here makes the loop skip the value. Whatever follows is taken as the value,
        // even if it starts with dashes.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        // least is the smallest value accepted: 0 for --frames and --seed, 1 for --dump-every,
        // which is later used as a divisor.
        auto number = [&](int64_t& out, int64_t least) {
            std::string v;
            if (!value(v)) return false;
            if (!to_int(v, out) || out < least) {
                error = arg + ": bad number '" + v + "'";
                return false;
            }
            return true;
        };
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--frames") {
            if (!number(o.frames, 0)) return false;
        } else if (arg == "--seed") {
            if (!number(o.seed, 0)) return false;
        } else if (arg == "--input") {
            if (!value(o.input)) return false;
        } else if (arg == "--dump") {
            if (!value(o.dump)) return false;
        } else if (arg == "--dump-every") {
            if (!number(o.dump_every, 1)) return false;
        } else if (arg == "--screenshot") {
            std::string v;
            if (!value(v)) return false;
            // Splits at the first colon, so the path may contain more: "12:a:b.png" is frame 12
            // and "a:b.png".
            auto colon = v.find(':');
            int64_t frame;
            // The order matters: frame has no value until to_int succeeds, and the colon must
            // exist before the text is cut there.
            if (colon == std::string::npos || !to_int(v.substr(0, colon), frame) || frame < 1 ||
                colon + 1 >= v.size()) {
                error = "--screenshot: expected F:FILE.png, got '" + v + "'";
                return false;
            }
            o.screenshots.emplace_back(frame, v.substr(colon + 1));
        } else {
            error = "unknown argument '" + arg + "'";
            return false;
        }
    }
    // Help skips the checks below, which could otherwise reject the same command line.
    if (o.help) return true;
    // A negative frames means the option was not given, so --frames 0 counts as given. A seed of 0
    // equals the default and cannot be noticed here.
    bool headless_only = o.frames >= 0 || !o.input.empty() || !o.dump.empty() || o.dump_every > 0 ||
                         !o.screenshots.empty() || o.seed != 0;
    if (!o.headless && headless_only) {
        error = "--frames, --seed, --input, --dump and --screenshot need --headless";
        return false;
    }
    if (o.headless && o.frames < 0) {
        error = "--headless needs --frames N";
        return false;
    }
    if (o.dump_every > 0 && o.dump.empty()) {
        error = "--dump-every needs --dump FILE";
        return false;
    }
    return true;
}

int run_headless(const Options& o, RegisterFunction register_game) {
    std::vector<ScriptEvent> script;
    if (!o.input.empty()) {
        std::ifstream in(o.input);
        if (!in) {
            std::cerr << "vintra: cannot read input script '" << o.input << "'\n";
            return 2;
        }
        try {
            script = parse_input_script(in, o.input);
        } catch (const ScriptError& e) {
            std::cerr << "vintra: " << e.what() << "\n";
            return 2;
        }
    }
    std::ofstream dump;
    if (!o.dump.empty()) {
        // Opened before the run, so an unwritable path is reported before any frame is spent; an
        // existing file is emptied. Binary mode keeps line ends the same on every platform.
        dump.open(o.dump, std::ios::binary | std::ios::trunc);
        if (!dump) {
            std::cerr << "vintra: cannot write dump file '" << o.dump << "'\n";
            return 2;
        }
    }

    HeadlessPlatform platform(std::move(script));
    for (const auto& [frame, path] : o.screenshots) platform.screenshot(frame, path);
    try {
        engine::World world(register_game, platform, {engine::ClockMode::Virtual, o.seed});
        world.start();
        while (world.frames_run() < o.frames) {
            bool more = world.frame();
            // Every K frames, and the last frame that ran when the game ends early.
            bool on_grid = o.dump_every > 0 && world.frames_run() % o.dump_every == 0;
            // With --frames 25 and --dump-every 10, lines are written after frames 10 and 20;
            // reaching the limit at 25 adds none. A game that ends on a multiple of K still gets
            // one line, not two.
            if (o.dump_every > 0 && (on_grid || !more)) dump << dump_world(world).dump() << "\n";
            if (!more) break;
        }
        // Without --dump-every the file holds one object, written even for --frames 0, where it
        // shows the world just after start().
        if (!o.dump.empty() && o.dump_every == 0) dump << dump_world(world).dump() << "\n";
        // Buffered output may fail only when it reaches the file, so the stream is flushed before
        // its state is tested.
        dump.flush();
        if (!o.dump.empty() && !dump) {
            std::cerr << "vintra: cannot write dump file '" << o.dump << "'\n";
            return 2;
        }
    } catch (const engine::RuntimeError& e) {
        std::cerr << e.report();
        return 1;
    } catch (const engine::AssetError& e) {
        std::cerr << "vintra: " << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "vintra: " << e.what() << "\n";
        return 2;
    }
    return 0;
}

}  // namespace vintra::headless
