/*
 * Turns a failure into a RuntimeError whose report lists the running handlers and scripts.
 */
#include "engine/errors.h"

#include "engine/world.h"

namespace vintra::engine {

namespace {

[[noreturn]] void raise_at(const std::string& message, const SourceLocation* loc) {
    // Errors can occur before a world runs; an empty chain then leaves the report with the message
    // alone.
    static const Chain kNoChain;
    Chain* chain = world_running() ? &world().chain() : nullptr;
    // Must precede the report, which prints this line for the innermost entry.
    if (chain && loc) chain->at(*loc);
    std::string report = message + "\n";
    const auto& frames = (chain ? *chain : kNoChain).frames();
    for (auto it = frames.rbegin(); it != frames.rend(); ++it)
        report += "called from - " + std::string(it->name) + " (line " + std::to_string(it->line) + ")\n";
    throw RuntimeError(message, report);
}

}  // namespace

void raise(const std::string& message) { raise_at(message, nullptr); }
void raise(const std::string& message, const SourceLocation& loc) { raise_at(message, &loc); }

}  // namespace vintra::engine
