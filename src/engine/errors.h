// The chain of running code and the engine's run-time errors.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "engine_api/source_location.h"

namespace vintra::engine {

struct CodeFrame {
    const char* name;
    int line;
};

// Every handler and script on the way to the code now running, outermost first.
class Chain {
public:
    void enter(const char* name) { frames_.push_back({name, 0}); }
    void leave() { frames_.pop_back(); }
    // Records the source line reached in the innermost entry.
    void at(const SourceLocation& loc) {
        if (!frames_.empty()) frames_.back().line = static_cast<int>(loc.line());
    }
    const std::vector<CodeFrame>& frames() const { return frames_; }
    void clear() { frames_.clear(); }

private:
    std::vector<CodeFrame> frames_;
};

// A run-time error: what() is the message, report() the message followed by
// one "called from" line per entry of the chain, innermost first.
class RuntimeError : public std::runtime_error {
public:
    RuntimeError(const std::string& message, std::string report)
        : std::runtime_error(message), report_(std::move(report)) {}
    const std::string& report() const { return report_; }

private:
    std::string report_;
};

// Ends the game with a run-time error; with the game code's source location
// when the failing call knows it.
[[noreturn]] void raise(const std::string& message);
[[noreturn]] void raise(const std::string& message, const SourceLocation& loc);

}  // namespace vintra::engine
