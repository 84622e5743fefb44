// The actors' handlers and shared scripts, as the registration record binds them.
#pragma once

#include "engine_api/api.h"

namespace vintra {

}  // namespace vintra
