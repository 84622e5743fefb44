// The state dump: the world after a frame, as one JSON object.
#pragma once

#include <nlohmann/json.hpp>

namespace vintra::engine {
class World;
}

namespace vintra::headless {

nlohmann::ordered_json dump_world(const engine::World& world);

}  // namespace vintra::headless
