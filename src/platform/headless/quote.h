// How an error line shows what it names: in quotes, at most 60 characters,
// control bytes and broken UTF-8 escaped, so that no argument or script word,
// however long or strange, can flood the line or break it in two.
#pragma once

#include <string>
#include <string_view>

namespace vintra::headless {

// The text as an error line shows it: at most 60 characters, "..." where cut.
std::string shortened(std::string_view text);
// The same in single quotes.
std::string in_quotes(std::string_view text);

}  // namespace vintra::headless
