#pragma once
// Templates for the tests of the endless world: small pieces that count how many of them were made
// and destroyed, a reward tile with plain pictures, and the rewards and enemies it spawns.

#include <memory>
#include <vector>

#include "game/world/enemy.h"
#include "game/world/reward.h"
#include "game/world/reward_tile.h"
#include "platform/physics/polygon_collider.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/world_text.h"
#include "tests/support/round_scene_fixture.h"

namespace jg::testing {

struct LifeCount {
  int made = 0;
  int destroyed = 0;
};

// Counts the objects of one template into the tally it is given.
class Counted final : public Component {
 public:
  explicit Counted(LifeCount& tally) : tally_(&tally) {}
  void OnCreate() override { ++tally_->made; }
  void OnDestroyed() override { ++tally_->destroyed; }

 private:
  LifeCount* tally_;
};

inline std::shared_ptr<const Sprite> SpriteOfSize(int width, int height) {
  auto image = std::make_shared<Image>();
  image->width = width;
  image->height = height;
  image->rgba.assign(static_cast<std::size_t>(width) * height * 4, 255);
  return std::make_shared<const Sprite>(std::move(image));
}

struct WorldTemplates {
  LifeCount pieces;
  LifeCount spawned;
  std::shared_ptr<const Sprite> rewardPicture = SpriteOfSize(50, 50);
  std::vector<std::shared_ptr<const Sprite>> pictures = {SpriteOfSize(40, 40), SpriteOfSize(41, 41),
                                                         SpriteOfSize(42, 42)};
  std::shared_ptr<const Sprite> special = SpriteOfSize(55, 55);

  Template reward{"Reward", [this](SceneObject& root) {
                    root.AddComponent<SpriteRenderer>(rewardPicture);
                    root.AddComponent<PolygonCollider>().SetBox(0.4f, 0.4f);
                    root.AddComponent<Reward>();
                    root.AddComponent<Counted>(spawned);
                    root.CreateChild("Glow").SetActive(false);
                  }};
  Template enemy{"Enemy", [this](SceneObject& root) {
                   root.AddComponent<SpriteRenderer>(rewardPicture);
                   root.AddComponent<PolygonCollider>().SetBox(0.5f, 0.5f);
                   root.AddComponent<Enemy>();
                   root.AddComponent<Counted>(spawned);
                 }};
  Template tile{"RewardTile", [this](SceneObject& root) {
                  RewardTile& layout = root.AddComponent<RewardTile>();
                  layout.rewardPrefab = &reward;
                  layout.enemyPrefab = &enemy;
                  layout.rewardPrefabPicture = rewardPicture;
                  layout.Sprites = pictures;
                  layout.SpecialSprite = special;
                  root.AddComponent<Counted>(pieces);
                }};
  Template mark{"Mark", [this](SceneObject& root) {
                  root.AddComponent<WorldText>();
                  root.AddComponent<Counted>(pieces);
                }};
  // A background piece 7 units high: two of them cover the 10 units a size-5 camera shows.
  Template background{"Bg", [this](SceneObject& root) {
                        root.AddComponent<SpriteRenderer>(SpriteOfSize(100, 700));
                        root.AddComponent<Counted>(pieces);
                      }};
};

}  // namespace jg::testing
