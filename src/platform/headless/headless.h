// The headless platform: no window and no SDL; scripted input, a virtual
// clock, frames saved as PNG on request. And the command line that runs it.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform.h"
#include "engine_api/registration.h"
#include "platform/headless/input_script.h"

namespace vintra::headless {

class HeadlessPlatform : public engine::Platform {
public:
    explicit HeadlessPlatform(std::vector<ScriptEvent> script = {}) : script_(std::move(script)) {}
    void poll(int64_t frame, engine::Input& input) override;
    bool wants_pixels(int64_t frame) override { return draw_every_frame_ || shots_.count(frame) != 0; }
    void present(int64_t frame, const engine::Image& image) override;
    // Saves frame F to a file when it is drawn.
    void screenshot(int64_t frame, std::string path) { shots_[frame].push_back(std::move(path)); }
    // Rasterize every frame, not only those saved (for timing the drawing).
    void draw_every_frame(bool on) { draw_every_frame_ = on; }
    const engine::Image& last_frame() const { return last_; }
    // The frame last_frame() shows: 0 before any.
    int64_t last_frame_number() const { return last_number_; }
    float vibration() const { return vibration_; }
    void vibrate(float left, float right) override { vibration_ = left > right ? left : right; }
    void set_caption(const std::string& caption) override { caption_ = caption; }
    const std::string& caption() const { return caption_; }

private:
    std::vector<ScriptEvent> script_;
    size_t next_ = 0;
    std::map<int64_t, std::vector<std::string>> shots_;
    bool draw_every_frame_ = false;
    engine::Image last_;
    int64_t last_number_ = 0;
    float vibration_ = 0;
    std::string caption_;
};

struct Options {
    bool help = false;
    bool headless = false;
    int64_t frames = 0;  // 0: not given
    int64_t seed = 0;
    std::optional<std::string> input;
    std::optional<std::string> dump;
    int64_t dump_every = 0;  // 0: not given
    std::vector<std::pair<int64_t, std::string>> screenshots;
};

// Parses the command line and checks every value against its range; on a bad
// argument returns false with one line in error.
bool parse_options(int argc, const char* const* argv, Options& options, std::string& error);
// Checks the files the options name, writing none: the input script is no
// folder, every output has a folder to go in, is no folder and is named once.
bool check_files(const Options& options, std::string& error);
const char* usage();

// Runs the game headless as the options say; returns the exit status
// (0 done, 1 run-time error, 2 bad argument, file or input line, 3 the game
// ended before a screenshot's frame).
int run_headless(const Options& options, RegisterFunction register_game);

}  // namespace vintra::headless
