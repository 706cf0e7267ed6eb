#pragma once
// The game scene, "GameScene": the launcher at the bottom of an endless sky, the jelly, the camera
// that follows it, the shop panels and the managers of the round.
//
// Built in three parts, each with the kit of scene_kit.h: the world (game_scene_world.h, with the sky
// of game_scene_sky.h and the templates of sky_templates.h), the UI (game_scene_ui.h, with the panels
// of round_end_panels.h), then the managers, here. Positions are in game_scene_layout.h and the names
// other code looks up in game_scene_names.h.

#include <string_view>

namespace jg {

class Engine;
class RoundManager;
class Scene;
struct GameSceneUi;
struct GameSceneWorld;

inline constexpr std::string_view kGameSceneName = "GameScene";

void BuildGameScene(Engine& engine, Scene& scene);

// The round's sequencer wired to the world's objects and the UI's panels, as the scene wires it.
void ConnectRound(RoundManager& rounds, const GameSceneWorld& world, const GameSceneUi& ui);

}  // namespace jg
