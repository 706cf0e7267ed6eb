#pragma once
// Every scene of the game, registered by name with the engine.

#include <string_view>

#include "app/scenes/game_scene.h"

namespace jg {

class Engine;

// The scene the application opens first.
inline constexpr std::string_view kFirstSceneName = kGameSceneName;

void RegisterGameScenes(Engine& engine);

}  // namespace jg
