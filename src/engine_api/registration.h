// The registration record: the one place where the game hands the engine its
// handlers and scripts by name, the names of the variables and built-in
// functions it uses, and the embedded asset data.
#pragma once

#include <cstdint>

#include "engine_api/instance.h"
#include "engine_api/value.h"

namespace vintra {

// A handler's code: (self, other).
using HandlerCode = void (*)(Instance& self, Instance& other);
// A script's code: fills and returns the result holder.
using ScriptCode = Value* (*)(Instance& self, Instance& other, Value* result, int argc, const Value* argv);

union RowCode {
    HandlerCode handler;
    ScriptCode script;
};

// One row of the compiled-function table.
struct FunctionRow {
    const char* name;
    RowCode code;
};

// A variable or built-in-function record; the engine fills in the number.
struct NameRecord {
    const char* name;
    int32_t number;
};

// Laid out as eight words, pointers at the machine's width.
struct RegistrationRecord {
    const unsigned char* asset_data;
    uint32_t asset_size;
    uint32_t global_count;
    uint32_t instance_slots;
    uint32_t function_count;
    NameRecord** variables;  // null-terminated
    NameRecord** builtins;   // null-terminated
    FunctionRow* functions;
};

using RegisterFunction = RegistrationRecord* (*)(RegistrationRecord* record);

}  // namespace vintra
