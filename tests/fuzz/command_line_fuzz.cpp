// Any bytes, split at NUL, as the words of a command line: parse_options and
// the file checks take them or refuse them with one short line, and what they
// take is within range. Nothing here writes a file.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/headless/headless.h"

namespace {

void require(bool holds) {
    if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vintra::headless;
    std::vector<std::string> words(1, "vintra");
    words.emplace_back();
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) words.emplace_back();
        else words.back() += static_cast<char>(data[i]);
    }
    std::vector<const char*> argv;
    for (const std::string& w : words) argv.push_back(w.c_str());

    Options o;
    std::string error;
    bool ok = parse_options(static_cast<int>(argv.size()), argv.data(), o, error);
    if (ok && o.headless && !o.help) {
        require(o.frames >= 1 && o.frames <= 1'000'000'000);
        require(o.seed >= 0 && o.seed <= int64_t{1} << 53);
        require(o.dump_every == 0 || o.dump);
        for (const auto& [frame, path] : o.screenshots) require(frame >= 1 && frame <= o.frames && !path.empty());
        ok = check_files(o, error);
    }
    if (!ok) require(!error.empty() && error.find_first_of(std::string("\n\r\0", 3)) == std::string::npos &&
                     error.size() < 1000);
    return 0;
}
