#pragma once
// Every scene of the game, registered by name with the engine.

#include <string_view>

#include "app/scenes/boot_scene.h"
#include "app/scenes/game_scene.h"

namespace jg {

class Engine;

// The scene the application opens first.
inline constexpr std::string_view kFirstSceneName = kBootSceneName;

// The boot scene reads the publishing addresses of the run when it is built.
void RegisterGameScenes(Engine& engine, BootSceneSettings boot = {});

}  // namespace jg
