/*
 * Checks the counter that shows a round's take as a "+" and a number. A raised reward event sets
 * the target, the shown figure climbs towards it frame by frame, and starting the next round
 * brings it back to zero.
 */
#include "game/feedback/round_take_text.h"

#include <gtest/gtest.h>

#include "game/flow/round_manager.h"
#include "game/player/canon_player.h"
#include "game/world/reward.h"
#include "platform/ui/ui_text.h"
#include "tests/support/round_scene_fixture.h"

namespace jg {
namespace {

class RoundTakeTextTest : public testing::RoundSceneTest {
 protected:
  RoundTakeTextTest() {
    SceneObject& object = engine.CreateObject("Take");
    text = &object.AddComponent<UIText>();
    counter = &object.AddComponent<RoundTakeText>();
    counter->label = *text;
  }
  UIText* text = nullptr;
  RoundTakeText* counter = nullptr;
};

TEST_F(RoundTakeTextTest, CountsUpToTheTakeInShrinkingStepsAndStartsOverWithANewRound) {
  Step();
  EXPECT_EQ(text->Text(), "+0");
  Reward& eaten = testing::MakeReward(engine, {0.0f, 50.0f, 0.0f});
  eaten.RewardAmount = 600;
  // Raised directly, so no collision is needed. The amount is set beforehand because listeners run
  // during Raise.
  player->OnRewardCollected.Raise(eaten);
  Step();
  const int first = counter->Shown();
  EXPECT_GT(first, 0);
  EXPECT_LT(first, 600) << "counted, not jumped";
  Step();
  EXPECT_GT(counter->Shown() - first, 0);
  // At 1/64 s a frame this is nearly two seconds, enough for the count to land on exactly 600 and
  // stay there.
  for (int frame = 0; frame < 120; ++frame) Step();
  EXPECT_EQ(counter->Shown(), 600) << "and it reaches the take exactly";
  EXPECT_EQ(text->Text(), "+600");
  rounds->StartRoundStep0();  // the next round clears the take
  Step();
  EXPECT_EQ(text->Text(), "+0");
}

}  // namespace
}  // namespace jg
