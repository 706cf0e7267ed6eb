#include "app/scenes/game_scene_sky.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/content/art_library.h"
#include "app/scenes/game_scene_layout.h"
#include "app/scenes/game_scene_names.h"
#include "app/scenes/scene_kit.h"
#include "app/scenes/sky_templates.h"
#include "game/world/bg_camera_looper.h"
#include "game/world/marks_looper.h"
#include "game/world/reward_looper.h"
#include "game/world/reward_spawner.h"
#include "game/world/sky_object.h"
#include "platform/core/engine.h"
#include "platform/render/cull_group.h"
#include "platform/render/sprite_renderer.h"

namespace jg {
namespace {

// One band of decorations: a picture repeated every `every` units from `from` to `to`, swinging
// from side to side so that neighbours never line up.
struct SkyBand {
  const char* art;
  float from;
  float to;
  float every;
  float scale;
  float alpha;
};

// Clouds near the ground, balloons above them, then satellites and ringed planets as the sky turns
// to night (it is fully dark from 1200 up).
constexpr SkyBand kSkyBands[] = {
    {"cloud", 14.0f, 420.0f, 23.0f, 1.0f, 0.95f},     {"cloud_small", 26.0f, 700.0f, 31.0f, 1.0f, 0.9f},
    {"balloon", 90.0f, 1100.0f, 67.0f, 1.0f, 1.0f},   {"satellite", 800.0f, 5000.0f, 83.0f, 0.9f, 1.0f},
    {"planet", 1150.0f, 5000.0f, 118.0f, 1.1f, 1.0f},
};

// The sky is held in stretches of this height, each a cull group: the visibility pass passes over
// a stretch far from the camera whole instead of asking each of its decorations.
constexpr float kSkyStretchHeight = 100.0f;

SceneObject& StretchFor(SceneObject& holder, std::vector<SceneObject*>& stretches, float y) {
  const auto index = static_cast<std::size_t>(std::max(0.0f, std::floor(y / kSkyStretchHeight)));
  if (stretches.size() <= index) {
    stretches.resize(index + 1, nullptr);
  }
  if (stretches[index] == nullptr) {
    stretches[index] = &holder.CreateChild("SkyStretch_" + std::to_string(index));
    stretches[index]->AddComponent<CullGroup>();
  }
  return *stretches[index];
}

void BuildSkyObjects(Engine& engine) {
  SceneObject& holder = engine.CreateObject(StringOf(names::kSkyObjects));
  std::vector<SceneObject*> stretches;
  // An irrational step spreads the objects across the screen without a visible pattern.
  constexpr float kGoldenStep = 0.618034f;
  float swing = 0.3f;
  int index = 0;
  for (const SkyBand& band : kSkyBands) {
    for (float y = band.from; y < band.to; y += band.every) {
      swing = std::fmod(swing + kGoldenStep, 1.0f);
      SceneObject& stretch = StretchFor(holder, stretches, y);
      SceneObject& object = stretch.CreateChild(std::string(band.art) + "_" + std::to_string(index++));
      object.SetPosition({(swing * 2.0f - 1.0f) * 2.1f, y, 0.5f});
      object.SetLocalScale({band.scale, band.scale, 1.0f});
      AddSprite(object, band.art, sorting::kSkyObject).color.a = band.alpha;
      object.AddComponent<SkyObject>().PrepareBody();
    }
  }
}

}  // namespace

GameSceneSky BuildGameSceneSky(Engine& engine) {
  const SkyTemplates& templates = GetSkyTemplates();
  engine.CreateObject("Background").AddComponent<BgCameraLooper>().bgPrefab = &templates.backgroundPiece;

  MarksLooper& marks = engine.CreateObject("HeightMarks").AddComponent<MarksLooper>();
  marks.markerTextPrefab = &templates.heightMark;
  marks.markerRectWidth = kHeightMarkRectWidth;

  // The fixed column makes the first, low rounds as busy as the rest of the sky.
  RewardSpawner& column = engine.CreateObject("RewardSpawner").AddComponent<RewardSpawner>();
  column.RewardPrefab = &templates.reward;
  column.EnemyPrefab = &templates.enemy;
  column.Sprites = {ArtLibrary::Get("candy_1"), ArtLibrary::Get("candy_2"), ArtLibrary::Get("candy_3")};

  GameSceneSky sky;
  RewardLooper& rewards = engine.CreateObject("RewardStrip").AddComponent<RewardLooper>();
  rewards.rewardTilePrefab = &templates.rewardTile;
  sky.rewardLooper = &rewards;

  BuildSkyObjects(engine);
  return sky;
}

}  // namespace jg
