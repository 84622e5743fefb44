// The engine's own tables of built-in variable and function names: the
// registration record's names are numbered against them at start-up.
#pragma once

#include <string_view>

namespace vintra::engine {

// The built-in variable's number (below 10000), or -1 for a name the engine does not own.
int builtin_variable_number(std::string_view name);
// The built-in function's row in the engine's table, or -1 for an unknown name.
int builtin_function_number(std::string_view name);

}  // namespace vintra::engine
