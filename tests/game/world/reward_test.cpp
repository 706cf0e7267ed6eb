/*
 * Checks what a reward is worth at a height, how it hides and comes back, and how its collected
 * value is shown as a burst. The value table calls a static function; the other tests put rewards
 * in a scene, and the timed ones step in quarter seconds to land exactly on the limits of five and
 * three seconds. Bursts come from the engine's ValueBurstPool, which the rewards share and which
 * wakes a spent burst before making another.
 */
#include "game/world/reward.h"

#include <gtest/gtest.h>

#include <limits>

#include "game/world/value_burst_pool.h"
#include "platform/anim/animation_system.h"
#include "platform/anim/animator.h"
#include "platform/render/world_text.h"
#include "tests/support/round_scene_fixture.h"

namespace jg {
namespace {

// Whole steps of 200 are counted, with one step as the least: 4210 holds 21, so 21 * 20 = 420, or
// 840 when special. At 1e30 the ordinary value stops at 2147483640, the largest multiple of 20 an
// int holds, and the special one at the int maximum.
TEST(RewardValueTest, TwentyPerWholeTwoHundredUnitsOfHeightDoubledWhenSpecial) {
  const struct {
    float y;
    int ordinary;
    int special;
  } cases[] = {
      {399.0f, 20, 40},
      {400.0f, 40, 80},
      {-35.0f, 20, 40},
      {0.0f, 20, 40},
      {599.9f, 40, 80},
      {600.0f, 60, 120},
      {4210.0f, 420, 840},
      // Far out of the field both ways, or no height at all: saturated, never undefined.
      {-1e30f, 20, 40},
      {-std::numeric_limits<float>::infinity(), 20, 40},
      {std::numeric_limits<float>::quiet_NaN(), 20, 40},
      {1e30f, 2147483640, 2147483647},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Reward::ValueAtHeight(c.y, 1), c.ordinary) << "at " << c.y;
    EXPECT_EQ(Reward::ValueAtHeight(c.y, 2), c.special) << "special at " << c.y;
  }
}

class RewardTest : public testing::SceneTest {
 protected:
  Reward& AddReward(Vector3 at, bool special = false) { return testing::MakeReward(engine, at, special); }
  // The picture is hidden through its renderer and the marker by switching off the first child, so
  // the reward object itself stays active while hidden.
  static bool PictureShown(const Reward& reward) { return reward.GetComponent<SpriteRenderer>()->Enabled(); }
  static bool MarkerShown(const Reward& reward) { return reward.Object().Child(0).ActiveSelf(); }
};

TEST_F(RewardTest, TakesTheValueOfTheHeightWhereItIsSeen) {
  cameraObject.SetPosition({0.0f, 400.0f, -10.0f});
  Reward& ordinary = AddReward({-1.0f, 399.0f, -1.0f});
  Reward& special = AddReward({1.0f, 401.0f, -1.0f}, true);
  Step();
  EXPECT_EQ(ordinary.RewardAmount, 20);
  EXPECT_EQ(special.RewardAmount, 80);

  // Carried to another height by its tile, out of sight and back.
  ordinary.Object().SetPosition({-1.0f, 2000.0f, -1.0f});
  // This frame takes the reward out of view of the camera, still at 400, so its return counts as
  // being seen anew. The value then follows 401, two steps or 40, not the 200 that a height of
  // 2000 would give.
  Step();
  ordinary.Object().SetPosition({-1.0f, 401.0f, -1.0f});
  Step();
  EXPECT_EQ(ordinary.RewardAmount, 40);
}

TEST_F(RewardTest, HidesForFiveSecondsAndOnlyASpecialOneShowsItsMarkerAgain) {
  for (const bool special : {true, false}) {
    SCOPED_TRACE(special ? "special" : "ordinary");
    Reward& reward = AddReward({0.0f, 100.0f, -1.0f}, special);
    EXPECT_EQ(MarkerShown(reward), special);

    reward.HandleHideReward();
    EXPECT_FALSE(PictureShown(reward));
    EXPECT_FALSE(MarkerShown(reward));
    EXPECT_TRUE(reward.Object().ActiveSelf()) << "hidden, not removed";
    // 19 * 0.25 = 4.75 s, one step short of the return.
    Step(19, 0.25f);
    EXPECT_FALSE(PictureShown(reward)) << "4.75 s later";
    Step(1, 0.25f);
    EXPECT_TRUE(PictureShown(reward)) << "5 s later";
    EXPECT_EQ(MarkerShown(reward), special);
  }
}

TEST_F(RewardTest, CollectedValueBurstsAtTheRewardForThreeSeconds) {
  const Template burst{"Burst", [](SceneObject& root) { root.CreateChild("Text").AddComponent<WorldText>(); }};
  Reward& reward = AddReward({1.5f, 120.0f, -1.0f});
  reward.RewardTextExplosionPrefab = &burst;
  reward.RewardAmount = 60;

  reward.InitializeCollectedText();
  SceneObject* shown = engine.Find("Burst");
  ASSERT_NE(shown, nullptr);
  EXPECT_FLOAT_EQ(shown->Position().x, 1.5f);
  EXPECT_FLOAT_EQ(shown->Position().y, 120.0f);
  EXPECT_EQ(shown->GetComponentInChildren<WorldText>()->text, "60");
  // Eleven quarter seconds make 2.75 s, so the burst still shows; the twelfth reaches 3 s.
  Step(11, 0.25f);
  EXPECT_NE(engine.Find("Burst"), nullptr);
  Step(1, 0.25f);
  EXPECT_EQ(engine.Find("Burst"), nullptr);
}

// A burst that rises one unit over a second from wherever it is shown.
Template RisingBurst() {
  return {"Burst", [](SceneObject& root) {
            root.CreateChild("Text").AddComponent<WorldText>();
            AnimationClip rise;
            rise.duration = 1.0f;
            // The offset counts from where the burst is shown: half a second into the rise, one
            // shown at y 50 stands at 50.5.
            rise.AddPositionOffset("", {{0.0f, {0.0f, 0.0f}}, {1.0f, {0.0f, 1.0f}}});
            AnimatorController controller;
            controller.AddState("Rise", std::move(rise));
            root.AddComponent<Animator>(std::move(controller));
          }};
}

TEST_F(RewardTest, SpentBurstsAreReusedAndOverlappingOnesAreMadeAnew) {
  engine.AddSystem<AnimationSystem>();
  const Template burst = RisingBurst();
  Reward& low = AddReward({1.0f, 10.0f, -1.0f});
  Reward& high = AddReward({-1.0f, 50.0f, -1.0f});
  for (Reward* reward : {&low, &high}) reward->RewardTextExplosionPrefab = &burst;
  low.RewardAmount = 20;
  high.RewardAmount = 40;

  low.InitializeCollectedText();
  Step(2, 0.25f);
  high.InitializeCollectedText();  // the first is still showing: a second one is made
  ValueBurstPool& pool = ValueBurstPool::Of(engine);
  EXPECT_EQ(pool.Size(), 2u);
  // Three more seconds end both bursts. They are switched off rather than destroyed: Find passes
  // over them, while the pool still counts two further down.
  Step(12, 0.25f);
  ASSERT_EQ(engine.Find("Burst"), nullptr) << "both spent";

  high.InitializeCollectedText();
  SceneObject* again = engine.Find("Burst");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(pool.Size(), 2u) << "a spent one woke instead";
  // The woken burst may be the one that last showed 20 at the low reward, so text, place and clip
  // must all start afresh.
  EXPECT_EQ(again->GetComponentInChildren<WorldText>()->text, "40");
  Step(2, 0.25f);
  EXPECT_FLOAT_EQ(again->Position().x, -1.0f);
  EXPECT_NEAR(again->Position().y, 50.5f, 1e-4f) << "the rise starts over from where it is shown now";
}

TEST_F(RewardTest, BurstsMadeAheadWaitSwitchedOffAndPlayLikeNewOnes) {
  engine.AddSystem<AnimationSystem>();
  const Template burst = RisingBurst();
  ValueBurstPool& pool = ValueBurstPool::Of(engine);
  pool.Reserve(burst, 2);
  pool.Reserve(burst, 2);  // already there: none more
  EXPECT_EQ(pool.Size(), 2u);
  Step(2, 0.25f);
  EXPECT_EQ(engine.Find("Burst"), nullptr) << "switched off until shown";

  Reward& low = AddReward({1.0f, 10.0f, -1.0f});
  Reward& high = AddReward({-1.0f, 50.0f, -1.0f});
  for (Reward* reward : {&low, &high}) reward->RewardTextExplosionPrefab = &burst;
  high.RewardAmount = 40;
  low.InitializeCollectedText();
  high.InitializeCollectedText();
  EXPECT_EQ(pool.Size(), 2u) << "both shown from those made ahead";
  SceneObject* shown = engine.Find("Burst");
  ASSERT_NE(shown, nullptr);
  Step(2, 0.25f);
  int rising = 0;
  // Both bursts have the same name and Find returns just one, so every object is visited. After
  // half a second the low burst stands at 10.5 and the high one at 50.5, so exactly one may match.
  engine.ForEachObject([&](SceneObject& object) {
    if (object.Name() == "Burst" && object.ActiveInHierarchy() && std::abs(object.Position().y - 50.5f) < 1e-4f) {
      EXPECT_EQ(object.GetComponentInChildren<WorldText>()->text, "40");
      ++rising;
    }
  });
  EXPECT_EQ(rising, 1) << "the rise starts from where it is shown";
}

}  // namespace
}  // namespace jg
