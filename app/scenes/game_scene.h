#pragma once
// The game scene, "GameScene": the launcher at the bottom of an endless sky, the jelly, the camera
// that follows it, the shop panels and the managers of the round.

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
