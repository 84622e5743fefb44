// Where a call to the engine was written, so run-time errors can name the
// game code's line. The standard library's where it has it; otherwise the
// compiler's own line builtin, which clang offers before its library does.
#pragma once

#if __has_include(<source_location>)
#include <source_location>
#endif

namespace vintra {

#ifdef __cpp_lib_source_location
using SourceLocation = std::source_location;
#else
class SourceLocation {
public:
    static constexpr SourceLocation current(unsigned line = __builtin_LINE()) noexcept { return SourceLocation(line); }
    constexpr SourceLocation() noexcept = default;
    constexpr unsigned line() const noexcept { return line_; }

private:
    constexpr explicit SourceLocation(unsigned line) noexcept : line_(line) {}
    unsigned line_ = 0;
};
#endif

}  // namespace vintra
