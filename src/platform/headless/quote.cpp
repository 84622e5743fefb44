/*
 * Makes text fit for an error line by walking it one character at a time: printable_length decides
 * whether a character is copied whole or its first byte goes through escape, and in_quotes wraps
 * the result.
 */
#include "platform/headless/quote.h"

#include <cstdint>
#include <cstdio>

namespace vintra::headless {
namespace {

constexpr size_t kMostCharacters = 60;

// The length of the printable character at s[i]: 1 to 4 bytes of valid UTF-8,
// or 0 for a byte to escape (controls, C1 controls, the backslash, broken or
// overlong sequences).
size_t printable_length(std::string_view s, size_t i) {
    auto byte = [&](size_t k) { return static_cast<uint8_t>(s[i + k]); };
    uint8_t c = byte(0);
    if (c < 0x80) return c >= 0x20 && c < 0x7F && c != '\\' ? 1 : 0;
    size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
    // Below 0xC2 lie continuation bytes without a lead and two leads that could only start
    // overlong forms. The size test must precede the loop, which reads the n - 1 bytes that
    // follow.
    if (c < 0xC2 || c > 0xF4 || i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k)
        if ((byte(k) & 0xC0) != 0x80) return 0;
    uint8_t next = byte(1);
    bool c1_control = c == 0xC2 && next < 0xA0;
    bool overlong = (c == 0xE0 && next < 0xA0) || (c == 0xF0 && next < 0x90);
    bool surrogate = c == 0xED && next >= 0xA0;
    bool too_large = c == 0xF4 && next >= 0x90;
    return c1_control || overlong || surrogate || too_large ? 0 : n;
}

void escape(char c, std::string& out) {
    switch (c) {
    case '\\': out += "\\\\"; return;
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    case '\t': out += "\\t"; return;
    default: {
        char hex[5];
        // Without the cast to uint8_t a signed char would sign-extend, and 0xFF would print as
        // more than two digits and overrun the five-byte buffer's room.
        std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned>(static_cast<uint8_t>(c)));
        out += hex;
    }
    }
}

}  // namespace

std::string shortened(std::string_view text) {
    std::string out;
    size_t i = 0;
    // An escaped byte counts as one character, though it writes two or four. Only that byte is
    // skipped, so a valid character right after a broken sequence still shows.
    for (size_t shown = 0; i < text.size() && shown < kMostCharacters; ++shown) {
        size_t n = printable_length(text, i);
        if (n == 0) {
            escape(text[i], out);
            ++i;
        } else {
            out.append(text, i, n);
            i += n;
        }
    }
    if (i < text.size()) out += "...";
    return out;
}

std::string in_quotes(std::string_view text) {
    std::string out(1, '\'');
    out += shortened(text);
    out += '\'';
    return out;
}

}  // namespace vintra::headless
