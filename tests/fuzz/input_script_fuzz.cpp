// Any bytes as the content of an input script: the parser takes them or
// refuses them with one short line, and what it takes is within range and
// applies to an input state.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "engine/input.h"
#include "platform/headless/input_script.h"

namespace {

void require(bool holds) {
    if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vintra;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    try {
        engine::Input input;
        int64_t frame = 0;
        for (const headless::ScriptEvent& e : headless::parse_input_script(in, "fuzz.txt")) {
            require(e.frame >= frame && e.frame >= 1);
            require(e.a >= -1e6f && e.a <= 1e6f && e.b >= -1e6f && e.b <= 1e6f);
            if (e.frame != frame) input.end_frame();
            frame = e.frame;
            headless::apply(e, input);
        }
    } catch (const headless::ScriptError& e) {
        std::string line = e.what();
        require(line.find_first_of(std::string("\n\r\0", 3)) == std::string::npos && line.size() < 1000);
    }
    return 0;
}
