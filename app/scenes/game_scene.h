#pragma once
// The game scene, "GameScene": the launcher at the bottom of an endless sky, the jelly, the camera
// that follows it, the shop panels and the managers of the round.

#include <string_view>

namespace jg {

class Engine;
class Scene;

inline constexpr std::string_view kGameSceneName = "GameScene";

void BuildGameScene(Engine& engine, Scene& scene);

}  // namespace jg
