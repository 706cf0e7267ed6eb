#pragma once
// Every scene of the game, registered by name with the engine.

#include <string_view>

namespace jg {

class Engine;

// The scene the application opens first.
inline constexpr std::string_view kFirstSceneName = "Boot";

void RegisterGameScenes(Engine& engine);

}  // namespace jg
