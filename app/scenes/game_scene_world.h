#pragma once
// The game scene's world: the camera, the launcher on the ground, the jelly and the two points it
// travels between, the tap hint and the sky. The round's tests build the jelly, the launcher and the
// hint from here too, so that they play the round on the scene's own objects.

#include "app/scenes/game_scene_sky.h"
#include "platform/core/scene_object.h"

namespace jg {

class Canon;
class Engine;
class TapToBounce;

struct GameSceneWorld {
  SceneObject* camera = nullptr;
  SceneObject* followPoint = nullptr;
  SceneObject* returnPoint = nullptr;
  SceneObject* player = nullptr;
  Canon* launcher = nullptr;
  TapToBounce* tapHint = nullptr;
  GameSceneSky sky;
};

// The whole world, the main camera first: the fitted camera size must be in place before anything
// reads the stage's size.
GameSceneWorld BuildGameSceneWorld(Engine& engine);

// The camera follow point, the return point, the launcher and the jelly resting on it, into `world`.
void BuildJellyAndLauncher(Engine& engine, GameSceneWorld& world);
// The "tap to bounce" hint beside the launcher.
TapToBounce& BuildTapHint(Engine& engine);

}  // namespace jg
