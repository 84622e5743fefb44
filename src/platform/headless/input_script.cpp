/*
 * Turns the text of an input script into a frame-ordered list of events and replays single events
 * on the engine's input state. parse_input_script splits a line into words, resolves names through
 * the tables or key_code, and throws ScriptError at the first bad line, so a caller gets the whole
 * list or nothing. The number for a key, button or axis is stored in the event while parsing,
 * which leaves apply with no name to look up.
 */
#include "platform/headless/input_script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <sstream>
#include <unordered_map>

#include "platform/headless/quote.h"

namespace vintra::headless {
namespace {

// The F keys, Tab and Backspace carry the same codes that engine_key gives in the SDL platform, so
// a script and a real keyboard reach the same keys.
const std::unordered_map<std::string, int>& key_names() {
    static const std::unordered_map<std::string, int> names = {
        {"vk_left", 37},  {"vk_up", 38},     {"vk_right", 39},  {"vk_down", 40},   {"vk_delete", 46},
        {"vk_enter", 13}, {"vk_escape", 27}, {"vk_space", 32},  {"vk_shift", 16},  {"vk_control", 17},
        {"vk_tab", 9},    {"vk_backspace", 8}, {"vk_f1", 112},  {"vk_f2", 113},    {"vk_f3", 114},
        {"vk_f4", 115},   {"vk_f5", 116},    {"vk_f6", 117},    {"vk_f7", 118},    {"vk_f8", 119},
        {"vk_f9", 120},   {"vk_f10", 121},   {"vk_f11", 122},   {"vk_f12", 123},
    };
    return names;
}

const std::unordered_map<std::string, int>& pad_names() {
    static const std::unordered_map<std::string, int> names = {
        {"gp_face1", 32769},     {"gp_face2", 32770},      {"gp_face3", 32771},  {"gp_face4", 32772},
        {"gp_shoulderl", 32773}, {"gp_shoulderr", 32774},  {"gp_shoulderlb", 32775},
        {"gp_shoulderrb", 32776}, {"gp_select", 32777},    {"gp_start", 32778},  {"gp_stickl", 32779},
        {"gp_stickr", 32780},    {"gp_padu", 32781},       {"gp_padd", 32782},   {"gp_padl", 32783},
        {"gp_padr", 32784},
    };
    return names;
}

const std::unordered_map<std::string, int>& axis_names() {
    static const std::unordered_map<std::string, int> names = {
        {"gp_axislh", 32785}, {"gp_axislv", 32786}, {"gp_axisrh", 32787}, {"gp_axisrv", 32788}};
    return names;
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Succeeds only if the number fills the whole string: "12x", "+5" and "" return false. Read out
// only after true, since "12x" has already stored 12 and an overflow stores nothing.
bool parse_int(const std::string& s, long long& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// A number from -limit to limit.
bool parse_float(const std::string& s, float limit, float& out) {
    try {
        size_t used = 0;
        out = std::stof(s, &used);
        // stof stops quietly at the first character it can't use, so "0.5x" is caught by used
        // being 3 and not 4; it also reads "inf" and "nan" as numbers. Text without a number
        // throws and ends in the catch.
        return used == s.size() && std::isfinite(out) && std::abs(out) <= limit;
    } catch (...) {
        return false;
    }
}

// Far beyond any GUI, yet near enough that the cursor's box is always a whole number of pixels.
constexpr float kMostPointer = 1e6f;

}  // namespace

// A single letter or digit is tried first, so "5" means the digit key, code 53, while "05" falls
// through to the last step and gives key code 5. Letters are folded to upper case: "a" gives 65.
// Anything else, such as "256", returns -1.
int key_code(const std::string& name) {
    if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0])))
        return std::toupper(static_cast<unsigned char>(name[0]));
    auto it = key_names().find(name);
    if (it != key_names().end()) return it->second;
    long long code;
    if (parse_int(name, code) && code >= 0 && code < 256) return static_cast<int>(code);
    return -1;
}

std::vector<ScriptEvent> parse_input_script(std::istream& in, const std::string& source) {
    std::vector<ScriptEvent> events;
    std::string line;
    for (int64_t number = 1; std::getline(in, line); ++number) {
        // Leaves the function by throwing, so the lines after a check run only when it passed; the
        // uses of it->second below depend on that.
        auto fail = [&](const std::string& what) {
            throw ScriptError("input script " + in_quotes(source) + " line " + std::to_string(number) + ": " + what);
        };
        // A byte-order mark is no part of the first line; a CR before the LF is white space.
        if (number == 1 && line.starts_with(kByteOrderMark)) line.erase(0, kByteOrderMark.size());
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        if (w.empty()) continue;
        if (w.size() < 2) fail("expected FRAME EVENT ARG...");
        long long frame;
        if (!parse_int(w[0], frame) || frame < 1) fail("bad frame number " + in_quotes(w[0]));
        ScriptEvent e;
        e.frame = frame;
        const std::string& ev = w[1];
        // n leaves out the frame and the event name: pad_axis asks for 2 and so needs four words,
        // as in "10 pad_axis gp_axislh 0.5". Call it before reading w[2] or w[3], which may not
        // exist until it has passed.
        auto args = [&](size_t n) {
            if (w.size() != n + 2) fail(ev + " takes " + std::to_string(n) + " argument" + (n == 1 ? "" : "s"));
        };
        if (ev == "key_down" || ev == "key_up") {
            args(1);
            e.kind = ev == "key_down" ? ScriptEvent::Kind::KeyDown : ScriptEvent::Kind::KeyUp;
            e.code = key_code(w[2]);
            if (e.code < 0) fail("unknown key " + in_quotes(w[2]));
        } else if (ev == "mouse_move") {
            args(2);
            e.kind = ScriptEvent::Kind::MouseMove;
            for (size_t k : {2, 3})
                if (!parse_float(w[k], kMostPointer, k == 2 ? e.a : e.b))
                    fail("bad mouse position " + in_quotes(w[k]) + " (a number from -1000000 to 1000000)");
        } else if (ev == "mouse_down" || ev == "mouse_up") {
            args(1);
            e.kind = ev == "mouse_down" ? ScriptEvent::Kind::MouseDown : ScriptEvent::Kind::MouseUp;
            if (w[2] == "mb_left") e.code = 1;
            else if (w[2] == "mb_right") e.code = 2;
            else if (w[2] == "mb_middle") e.code = 3;
            else fail("unknown mouse button " + in_quotes(w[2]));
        } else if (ev == "pad_axis") {
            args(2);
            e.kind = ScriptEvent::Kind::PadAxis;
            auto it = axis_names().find(w[2]);
            if (it == axis_names().end()) fail("unknown pad axis " + in_quotes(w[2]));
            e.code = it->second;
            if (!parse_float(w[3], 1, e.a)) fail("bad axis deflection " + in_quotes(w[3]) + " (a number from -1 to 1)");
        } else if (ev == "pad_down" || ev == "pad_up") {
            args(1);
            e.kind = ev == "pad_down" ? ScriptEvent::Kind::PadDown : ScriptEvent::Kind::PadUp;
            auto it = pad_names().find(w[2]);
            if (it == pad_names().end()) fail("unknown pad button " + in_quotes(w[2]));
            e.code = it->second;
        } else {
            fail("unknown event " + in_quotes(ev));
        }
        events.push_back(e);
    }
    // Lines may stand in any frame order. The sort must be stable: with key_down and key_up of one
    // key on the same frame, swapping them could leave the key held.
    std::stable_sort(events.begin(), events.end(), [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    return events;
}

void apply(const ScriptEvent& e, engine::Input& input) {
    using K = ScriptEvent::Kind;
    switch (e.kind) {
    case K::KeyDown: input.key_down(e.code); break;
    case K::KeyUp: input.key_up(e.code); break;
    case K::MouseMove: input.mouse_move(e.a, e.b); break;
    case K::MouseDown: input.mouse_down(e.code); break;
    case K::MouseUp: input.mouse_up(e.code); break;
    // A script has no event for plugging in a pad, so each pad event reports one as connected
    // first.
    case K::PadAxis: input.pad_connect(true); input.pad_axis(e.code, e.a); break;
    case K::PadDown: input.pad_connect(true); input.pad_button(e.code, 1); break;
    case K::PadUp: input.pad_connect(true); input.pad_button(e.code, 0); break;
    }
}

}  // namespace vintra::headless
