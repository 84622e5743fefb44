// The game's registration function, which the engine calls before anything else.
#pragma once

#include "engine_api/registration.h"

namespace vintra {

RegistrationRecord* register_game(RegistrationRecord* record);

}  // namespace vintra
