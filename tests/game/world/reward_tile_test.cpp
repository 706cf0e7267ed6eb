// Reward tiles and the fixed reward column: what a slot becomes, where it goes, and how often.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "game/world/reward_spawner.h"
#include "tests/game/world/world_fixture.h"
#include "tests/support/allocation_counter.h"

namespace jg {
namespace {

using Kind = RewardTile::SlotKind;

// Half the visible width of a size-5 camera on a 1080 x 1920 screen.
constexpr float kHalfField = 2.8125f;

TEST(RewardSlotTest, TheThreeTestsCompareInDoublePrecision) {
  const float nearTenth = 0.1f;           // lies above 0.1
  const float nearSixHundredths = 0.06f;  // lies below 0.06
  ASSERT_GT(static_cast<double>(nearTenth), 0.1);
  ASSERT_LT(static_cast<double>(nearSixHundredths), 0.06);
  const struct {
    float u1, u2, u3;
    Kind kind;
  } cases[] = {
      {0.0f, 0.0f, 0.0f, Kind::Empty},
      {std::nextafter(nearTenth, 0.0f), 0.5f, 0.5f, Kind::Empty},
      {nearTenth, 0.5f, 0.5f, Kind::Reward},         // the float nearest 0.1 does not empty a slot
      {0.5f, nearSixHundredths, 0.0f, Kind::Enemy},  // ... and the one nearest 0.06 makes an enemy
      {0.5f, std::nextafter(nearSixHundredths, 1.0f), 0.5f, Kind::Reward},
      {0.5f, 0.5f, nearTenth, Kind::Reward},  // not special
      {0.5f, 0.5f, std::nextafter(nearTenth, 0.0f), Kind::SpecialReward},
      {1.0f, 1.0f, 1.0f, Kind::Reward},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RewardTile::SlotKindFor(c.u1, c.u2, c.u3), c.kind) << c.u1 << " " << c.u2 << " " << c.u3;
  }
}

class RewardTileTest : public testing::SceneTest {
 protected:
  RewardTile& MakeTile(float y) {
    SceneObject& tile = engine.Instantiate(world.tile, {0.0f, y, 0.0f});
    return *tile.GetComponent<RewardTile>();
  }
  static Kind KindOf(const Ref<SceneObject>& slot) {
    if (!slot) return Kind::Empty;
    if (slot->GetComponent<Enemy>() != nullptr) return Kind::Enemy;
    return slot->GetComponent<Reward>()->IsSpecial() ? Kind::SpecialReward : Kind::Reward;
  }
  struct Layout {
    std::vector<Kind> kinds;
    std::vector<Vector3> places;
    bool operator==(const Layout&) const = default;
  };
  static Layout LayoutOf(const RewardTile& tile) {
    Layout layout;
    for (const Ref<SceneObject>& slot : tile.rewards) {
      layout.kinds.push_back(KindOf(slot));
      layout.places.push_back(slot ? slot->Position() : Vector3{});
    }
    return layout;
  }

  testing::WorldTemplates world;
};

TEST_F(RewardTileTest, SlotsRunEveryThreeUnitsOverTheScreenAroundTheTileTopIncluded) {
  // A size-4.5 camera at the origin: s = 4.5, so the slots are -4.5, -1.5, 1.5 and 4.5 exactly.
  cameraObject.GetComponent<Camera>()->orthographicSize = 4.5f;
  const RewardTile& tile = MakeTile(0.0f);
  ASSERT_EQ(tile.rewards.size(), 4u);
  EXPECT_FLOAT_EQ(tile.TileHeight, 9.0f);

  cameraObject.GetComponent<Camera>()->orthographicSize = 5.0f;
  RewardTile& high = MakeTile(100.0f);
  ASSERT_EQ(high.rewards.size(), 4u) << "95, 98, 101, 104";
  EXPECT_FLOAT_EQ(high.TileHeight, 10.0f);
  // Over many layouts every slot holds its height, stays on screen by half a picture, and sits in
  // front of the tile as a child.
  const float halfWidth = 0.25f;
  for (int round = 0; round < 200; ++round) {
    high.ResetTile();
    ASSERT_EQ(high.rewards.size(), 4u);
    for (std::size_t i = 0; i < high.rewards.size(); ++i) {
      const Ref<SceneObject>& slot = high.rewards[i];
      if (!slot) continue;
      const Vector3 at = slot->Position();
      EXPECT_FLOAT_EQ(at.y, 95.0f + 3.0f * static_cast<float>(i));
      EXPECT_EQ(at.z, -1.0f);
      EXPECT_GE(at.x, halfWidth - kHalfField);
      EXPECT_LE(at.x, kHalfField - halfWidth);
      EXPECT_EQ(slot->Parent(), &high.Object());
      EXPECT_EQ(slot->Name(), KindOf(slot) == Kind::Enemy ? "Enemy_" : "Reward_");
    }
    Step();
  }
}

TEST(RewardSlotTest, SlotsAreCountedOnAnIntegerWhateverTheHeight) {
  const float far = 67108864.0f;  // 2^26: adding the step to a float y there gives y back
  const struct {
    float bottom, top;
    int slots;
  } cases[] = {
      {-4.5f, 4.5f, 4},  // the top bound is a slot
      {95.0f, 105.0f, 4},
      {7.0f, 7.0f, 1},
      {7.0f, 6.0f, 0},
      {far - 5.0f, far + 5.0f, 2},  // 67108860, then 67108864, where adding 3 changes nothing
      {1e30f - 5.0f, 1e30f + 5.0f, 1},
      {std::numeric_limits<float>::quiet_NaN(), 1.0f, 0},
      {-std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(), 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RewardTile::SlotCount(c.bottom, c.top), c.slots) << c.bottom << " .. " << c.top;
  }
}

TEST_F(RewardTileTest, AResetKeepsTheSpanTheTileWasMadeWithWhereverTheCameraStands) {
  const struct {
    float tileY, cameraY;
    std::size_t slots;
    float height;
  } cases[] = {
      {2600.0f, 0.0f, 4u, 10.0f},
      {2600.0f, 1000.0f, 4u, 10.0f},
      {2600.0f, 2600.0f, 4u, 10.0f},
      {67108864.0f, 67108864.0f, 2u, 12.0f},  // far up the column still ends
  };
  for (const auto& c : cases) {
    cameraObject.SetPosition({0.0f, 0.0f, -10.0f});  // made with the camera at rest
    RewardTile& tile = MakeTile(0.0f);
    tile.Object().SetPosition({0.0f, c.tileY, 0.0f});
    cameraObject.SetPosition({0.0f, c.cameraY, -10.0f});
    tile.ResetTile();
    EXPECT_EQ(tile.rewards.size(), c.slots) << "camera at " << c.cameraY;
    EXPECT_FLOAT_EQ(tile.TileHeight, c.height);
    engine.Destroy(tile.Object());
    Step();
  }
}

// What a tile holds of each kind, and how much of it its layout uses.
struct TileCensus {
  int heldRewards = 0;
  int heldEnemies = 0;
  int usedRewards = 0;
  int usedEnemies = 0;
  int switchedOff = 0;
};

TileCensus CensusOf(const RewardTile& tile) {
  TileCensus census;
  for (std::size_t i = 0; i < tile.Object().ChildCount(); ++i) {
    const SceneObject& child = tile.Object().Child(i);
    (child.GetComponent<Enemy>() != nullptr ? census.heldEnemies : census.heldRewards) += 1;
    census.switchedOff += child.ActiveSelf() ? 0 : 1;
  }
  for (const Ref<SceneObject>& slot : tile.rewards) {
    if (slot) {
      (slot->GetComponent<Enemy>() != nullptr ? census.usedEnemies : census.usedRewards) += 1;
    }
  }
  return census;
}

TEST_F(RewardTileTest, AResetTakesBackWhatTheTileMadeAndMakesOnlyWhatItLacks) {
  RewardTile& tile = MakeTile(50.0f);
  Step();
  for (int round = 0; round < 50; ++round) {
    const TileCensus before = CensusOf(tile);
    const int madeBefore = world.spawned.made;
    tile.ResetTile();
    Step();
    const TileCensus after = CensusOf(tile);
    // The new layout takes from what the old one did not use; the old one waits for the next.
    EXPECT_EQ(after.heldRewards, std::max(before.heldRewards, before.usedRewards + after.usedRewards));
    EXPECT_EQ(after.heldEnemies, std::max(before.heldEnemies, before.usedEnemies + after.usedEnemies));
    EXPECT_EQ(world.spawned.made - madeBefore,
              (after.heldRewards - before.heldRewards) + (after.heldEnemies - before.heldEnemies));
    EXPECT_EQ(after.switchedOff, after.heldRewards + after.heldEnemies - after.usedRewards - after.usedEnemies)
        << "what the layout uses is switched on, the rest off";
  }
  EXPECT_EQ(world.spawned.destroyed, 0);
}

TEST_F(RewardTileTest, WhatALayoutTakesBackStartsAsANewOneWould) {
  // A tile on screen, so that its rewards are in sight before and after every reset.
  RewardTile& tile = MakeTile(0.0f);
  Step();
  for (int round = 0; round < 40; ++round) {
    // Every other round, everything in the layout collected or hit, the reset coming before any of it
    // shows again; in the others the rewards are in sight when they are taken back.
    for (const Ref<SceneObject>& slot : tile.rewards) {
      if (!slot || round % 2 == 1) continue;
      if (Reward* reward = slot->GetComponent<Reward>()) {
        reward->HandleHideReward();
      } else {
        slot->GetComponent<PolygonCollider>()->SetEnabled(false);
      }
    }
    Step(64);  // a second of the five hidden
    tile.ResetTile();
    Step();
    for (const Ref<SceneObject>& slot : tile.rewards) {
      if (!slot) continue;
      ASSERT_TRUE(slot->ActiveInHierarchy());
      EXPECT_TRUE(slot->GetComponent<PolygonCollider>()->Enabled()) << "a hit enemy collides again";
      const Reward* reward = slot->GetComponent<Reward>();
      if (reward == nullptr) continue;
      const bool special = reward->IsSpecial();
      EXPECT_TRUE(slot->GetComponent<SpriteRenderer>()->Enabled());
      EXPECT_EQ(slot->GetComponent<SpriteRenderer>()->sprite == world.special, special);
      EXPECT_EQ(slot->Child(0).ActiveSelf(), special);
      EXPECT_EQ(reward->RewardAmount, Reward::ValueAtHeight(slot->Position().y, special ? 2 : 1))
          << "valued as it is now and where it now stands";
    }
    // The old layout's comeback was called off with it: hidden again now, they stay hidden for five
    // seconds from now, not from when the old ones were collected.
    for (const Ref<SceneObject>& slot : tile.rewards) {
      if (Reward* reward = slot ? slot->GetComponent<Reward>() : nullptr) reward->HandleHideReward();
    }
    Step(64 * 4 + 32);
    for (const Ref<SceneObject>& slot : tile.rewards) {
      if (slot && slot->GetComponent<Reward>() != nullptr) {
        EXPECT_FALSE(slot->GetComponent<SpriteRenderer>()->Enabled());
      }
    }
    Step(64);
  }
}

TEST_F(RewardTileTest, AResetAllocatesNothingOnceTheTileHoldsEnoughOfEachKind) {
  RewardTile& tile = MakeTile(0.0f);
  Step();
  // Layouts until the tile held its slots' worth of rewards and a few enemies, the frames' buffers
  // sized by then as well.
  for (int round = 0; round < 400; ++round) {
    tile.ResetTile();
    Step();
  }
  int measured = 0;
  for (int round = 0; round < 100; ++round) {
    const int madeBefore = world.spawned.made;
    const testing::AllocationCount allocations;
    tile.ResetTile();
    Step();
    const long counted = allocations.Counted();
    if (world.spawned.made == madeBefore) {
      ++measured;
      EXPECT_EQ(counted, 0) << "reset " << round;
    }
  }
  EXPECT_GT(measured, 90);
}

TEST_F(RewardTileTest, SpecialRewardsWearTheSpecialPictureAndTheirMarker) {
  RewardTile& tile = MakeTile(0.0f);
  int specials = 0;
  int ordinary = 0;
  for (int round = 0; round < 300 && (specials == 0 || ordinary == 0); ++round) {
    for (const Ref<SceneObject>& slot : tile.rewards) {
      const Kind kind = KindOf(slot);
      if (kind == Kind::Empty || kind == Kind::Enemy) continue;
      const auto& picture = slot->GetComponent<SpriteRenderer>()->sprite;
      const bool marker = slot->Child(0).ActiveSelf();
      if (kind == Kind::SpecialReward) {
        ++specials;
        EXPECT_EQ(picture, world.special);
        EXPECT_TRUE(marker);
      } else {
        ++ordinary;
        EXPECT_NE(std::find(world.pictures.begin(), world.pictures.end(), picture), world.pictures.end());
        EXPECT_FALSE(marker);
      }
    }
    tile.ResetTile();
    Step();
  }
  EXPECT_GT(specials, 0);
  EXPECT_GT(ordinary, 0);
}

TEST_F(RewardTileTest, WithoutPicturesARewardKeepsTheTemplatesOwn) {
  world.pictures.clear();
  RewardTile& tile = MakeTile(0.0f);
  for (int round = 0; round < 20; ++round) {
    for (const Ref<SceneObject>& slot : tile.rewards) {
      if (KindOf(slot) == Kind::Reward) {
        EXPECT_EQ(slot->GetComponent<SpriteRenderer>()->sprite, world.rewardPicture);
      }
    }
    tile.ResetTile();
    Step();
  }
}

TEST_F(RewardTileTest, SharesOverManySeedsMatchTheOddsAndOneSeedGivesOneSky) {
  std::map<Kind, int> counts;
  int slots = 0;
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    engine.Rng().Seed(seed);
    RewardTile& tile = MakeTile(200.0f);
    for (int round = 0; round < 300; ++round) {
      for (const Ref<SceneObject>& slot : tile.rewards) ++counts[KindOf(slot)];
      slots += static_cast<int>(tile.rewards.size());
      tile.ResetTile();
      if (round % 50 == 0) Step();
    }
    engine.Destroy(tile.Object());
    Step();
  }
  ASSERT_EQ(slots, 20 * 300 * 4);
  const auto share = [&](Kind kind) { return static_cast<double>(counts[kind]) / slots; };
  EXPECT_NEAR(share(Kind::Empty), 0.10, 0.01);
  EXPECT_NEAR(share(Kind::Enemy), 0.054, 0.006);
  EXPECT_NEAR(share(Kind::SpecialReward), 0.0846, 0.008);
  EXPECT_NEAR(share(Kind::Reward), 0.7614, 0.012);

  const auto layoutFor = [&](std::uint64_t seed) {
    engine.Rng().Seed(seed);
    RewardTile& tile = MakeTile(40.0f);
    Layout layout = LayoutOf(tile);
    engine.Destroy(tile.Object());
    Step();
    return layout;
  };
  EXPECT_EQ(layoutFor(77), layoutFor(77));
  EXPECT_NE(layoutFor(77), layoutFor(78));
}

class RewardSpawnerTest : public testing::SceneTest {
 protected:
  RewardSpawner& MakeSpawner() {
    Engine::ConstructionScope wiring(engine);
    RewardSpawner& spawner = engine.CreateObject("RewardSpawner").AddComponent<RewardSpawner>();
    spawner.RewardPrefab = &world.reward;
    spawner.EnemyPrefab = &world.enemy;
    spawner.Sprites = world.pictures;
    return spawner;
  }
  testing::WorldTemplates world;
};

TEST_F(RewardSpawnerTest, FillsAHundredSlotsFromTenUpNamedByTheirCounter) {
  RewardSpawner& spawner = MakeSpawner();
  Step();
  ASSERT_FALSE(spawner.Spawned().empty());
  for (const Ref<SceneObject>& object : spawner.Spawned()) {
    const Vector3 at = object->Position();
    const int slot = static_cast<int>(at.y) - 10;
    EXPECT_EQ(at.y, static_cast<float>(slot + 10));
    EXPECT_EQ(slot % 2, 0);
    EXPECT_LT(slot, 200);
    EXPECT_EQ(at.z, -1.0f);
    EXPECT_LE(std::abs(at.x), kHalfField);
    EXPECT_EQ(object->Parent(), &spawner.Object());
    const bool enemy = object->GetComponent<Enemy>() != nullptr;
    EXPECT_EQ(object->Name(), (enemy ? "Enemy_" : "Reward_") + std::to_string(slot));
    if (!enemy) {
      EXPECT_FALSE(object->GetComponent<Reward>()->IsSpecial());
    }
  }

  // Regenerating replaces everything it made before.
  const int made = world.spawned.made;
  spawner.RegenerateAllRewards();
  Step();
  EXPECT_EQ(world.spawned.destroyed, made);
}

TEST_F(RewardSpawnerTest, SharesOverManyColumnsMatchTheOdds) {
  RewardSpawner& spawner = MakeSpawner();
  Step();
  int rewards = 0;
  int enemies = 0;
  constexpr int kColumns = 200;
  for (int column = 0; column < kColumns; ++column) {
    for (const Ref<SceneObject>& object : spawner.Spawned()) {
      (object->GetComponent<Enemy>() != nullptr ? enemies : rewards) += 1;
    }
    spawner.RegenerateAllRewards();
    Step();
  }
  const double slots = kColumns * 100.0;
  EXPECT_NEAR((slots - rewards - enemies) / slots, 0.30, 0.015);
  EXPECT_NEAR(enemies / slots, 0.035, 0.005);
  EXPECT_NEAR(rewards / slots, 0.665, 0.015);
}

TEST_F(RewardSpawnerTest, ASecondSpawnerGivesWay) {
  RewardSpawner& first = MakeSpawner();
  Step();
  const Ref<RewardSpawner> second(MakeSpawner());
  const int made = world.spawned.made;
  Step();
  EXPECT_EQ(RewardSpawner::Instance(), &first);
  EXPECT_FALSE(second) << "the newcomer destroyed its own object";
  EXPECT_EQ(world.spawned.made, made) << "and filled nothing";
}

}  // namespace
}  // namespace jg
