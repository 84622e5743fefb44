// The input script: one event a line, "FRAME EVENT ARG...", '#' starts a
// comment. An event takes effect at the start of its frame and holds.
#pragma once

#include <cstdint>
#include <istream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/input.h"

namespace vintra::headless {

struct ScriptEvent {
    enum class Kind : uint8_t { KeyDown, KeyUp, MouseMove, MouseDown, MouseUp, PadAxis, PadDown, PadUp };
    int64_t frame = 0;
    Kind kind = Kind::KeyDown;
    int code = 0;            // key, button or axis
    float a = 0, b = 0;      // position or deflection
};

// A bad line: the message names the source, the line and what is wrong.
struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Parses a whole script; events come out sorted by frame, in file order within a frame.
std::vector<ScriptEvent> parse_input_script(std::istream& in, const std::string& source);

// Applies one event to the input state.
void apply(const ScriptEvent& e, engine::Input& input);

// Key names: a letter or digit, vk_* names, or a key code.
int key_code(const std::string& name);

}  // namespace vintra::headless
