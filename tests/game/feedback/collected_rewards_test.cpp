// The record of collected rewards, the hand-over to the end of the round, and the replay's pop-ups.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/feedback/reward_pop.h"
#include "game/feedback/reward_pop_and_of_round.h"
#include "platform/render/world_text.h"
#include "tests/support/round_scene_fixture.h"

namespace jg {
namespace {

class CollectedRewardsTest : public testing::RoundSceneTest {
 protected:
  CollectedRewardsTest() {
    summary = RewardPopAndOfRound::Instance();
    // The scene keeps a plain pointer to the template, which therefore has to live as long as the
    // fixture. Members are built before this body runs, so the address is already that of a
    // finished object.
    summary->RewardPopPrefab = &popTemplate;
  }

  // The body's "RollBack" flag serves as the sign that the end of the round has taken over.
  bool RolledOut() const { return BodyBool("RollBack"); }
  std::vector<SceneObject*> Pops() const {
    std::vector<SceneObject*> pops;
    engine.ForEachObject([&](SceneObject& object) {
      // An object whose destruction was requested can still be visited, so it is skipped and does
      // not count as a pop-up on show.
      if (object.GetComponent<RewardPop>() != nullptr && !object.IsDestroyRequested()) pops.push_back(&object);
    });
    return pops;
  }

  const std::shared_ptr<const Sprite> first = testing::PlainSprite(10);
  const std::shared_ptr<const Sprite> second = testing::PlainSprite(11);
  const std::shared_ptr<const Sprite> third = testing::PlainSprite(12);
  Template popText{"PopText", [](SceneObject& root) { root.AddComponent<WorldText>(); }};
  Template popTemplate{"RewardPop", [this](SceneObject& root) {
                         root.SetPosition({0.0f, 1.0f, -2.0f});
                         root.AddComponent<SpriteRenderer>();
                         // The builder runs at every instantiation and points the new pop-up at
                         // popText, so popText has to outlive the pop-ups made from it.
                         root.AddComponent<RewardPop>().TextPrefab = &popText;
                         root.AddComponent<Animator>(testing::BoolsOnly({{"FadeOut", false}}));
                       }};
  RewardPopAndOfRound* summary = nullptr;
};

TEST_F(CollectedRewardsTest, RecordsEachRewardWithThePictureAndValueItHadWhenEaten) {
  Reward& ordinary = AddReward({0.0f, 390.0f, -1.0f}, 20);
  Reward& special = AddReward({0.0f, 403.0f, -1.0f}, 0, true);
  special.GetComponent<SpriteRenderer>()->sprite = third;
  cameraObject.SetPosition({0.0f, 400.0f, -10.0f});
  // The special reward is created with amount 0 and has to be recorded as 80, so a frame must pass
  // with the camera near its height before it is collected.
  Step();  // seen: the special one is worth 80 up here
  player->RewardCollected(ordinary);
  player->RewardCollected(special);
  ASSERT_EQ(summary->_collectedRewards.size(), 2u);
  EXPECT_EQ(summary->_collectedRewards[0].Amount, 20);
  EXPECT_EQ(summary->_collectedRewards[1].Sprite, third);
  EXPECT_EQ(summary->_collectedRewards[1].Amount, 80);
}

TEST_F(CollectedRewardsTest, ShowCollectedHandsOverInTheSameFrameWithOrWithoutRewards) {
  summary->_collectedRewards.push_back({first, 20});
  summary->ShowCollected();
  EXPECT_EQ(CountInfo("ShowCollected"), 1);
  EXPECT_TRUE(RolledOut());
  EXPECT_EQ(summary->_collectedRewards.size(), 1u) << "the round flow does not replay";
}

TEST_F(CollectedRewardsTest, TheReplayWithNothingCollectedHandsOverAtOnce) {
  // No frame is stepped before the checks: a routine runs up to its first wait as soon as it is
  // started, and with an empty list there is nothing to wait for.
  summary->StartRoutine(summary->ShowCollectedCoroutine());
  EXPECT_TRUE(RolledOut());
  EXPECT_TRUE(Pops().empty());
}

TEST_F(CollectedRewardsTest, TheReplayShowsNewestFirstHalfASecondApartThenHandsOver) {
  summary->_collectedRewards = {{first, 20}, {second, 40}, {third, 80}};
  summary->StartRoutine(summary->ShowCollectedCoroutine());
  // Reads the texts by their object name, in the order the engine visits the objects, which here
  // matches the order in which the pop-ups appeared.
  const auto shown = [&] {
    std::vector<std::string> texts;
    engine.ForEachObject([&](SceneObject& object) {
      if (object.Name() == RewardPop::kTextName) texts.push_back(object.GetComponent<WorldText>()->text);
    });
    return texts;
  };
  EXPECT_EQ(shown(), std::vector<std::string>{"80"});
  ASSERT_EQ(Pops().size(), 1u);
  EXPECT_EQ(Pops()[0]->GetComponent<SpriteRenderer>()->sprite, third);
  // A frame is 1/64 s, so 31 frames stop just short of the half second and the 32nd reaches
  // exactly 0.5 s. The pop-ups are due at 0, 0.5 and 1.0 s and the hand-over at 1.5 s, which is 96
  // frames after the start.
  Step(31);  // 0.484 s
  EXPECT_EQ(shown().size(), 1u);
  Step(1);
  EXPECT_EQ(shown(), (std::vector<std::string>{"80", "40"}));
  Step(32);
  EXPECT_EQ(shown(), (std::vector<std::string>{"80", "40", "20"}));
  EXPECT_FALSE(RolledOut());
  // The last pop-up gets its own half second too: the hand-over waits although no reward is left
  // to show.
  Step(31);
  EXPECT_FALSE(RolledOut());
  Step(1);
  EXPECT_TRUE(RolledOut()) << "half a second after the third";
  EXPECT_TRUE(summary->_collectedRewards.empty());
}

TEST_F(CollectedRewardsTest, APopUpFloatsItsTextNearTheFollowPointFadesAndGoes) {
  // The text's place is checked against bounds, not an exact point, so thirty pop-ups are tried: x
  // from -1 to 1, and y from 0.7 to 1.3 above the follow point.
  for (int pop = 0; pop < 30; ++pop) {
    SceneObject& object = engine.Instantiate(popTemplate, {});
    RewardPop& rewardPop = *object.GetComponent<RewardPop>();
    EXPECT_EQ(rewardPop.SpawnPoint.Get(), &followPoint);
    rewardPop.ShowText();
    rewardPop.SetText("60");
    ASSERT_TRUE(rewardPop.RewardTextPop);
    const SceneObject& text = rewardPop.RewardTextPop->Object();
    EXPECT_EQ(text.Name(), "LOOKATMEEEE");
    EXPECT_EQ(rewardPop.RewardTextPop->text, "60");
    EXPECT_GE(text.Position().x, -1.0f);
    EXPECT_LE(text.Position().x, 1.0f);
    EXPECT_GE(text.Position().y, kFollowPointY + 0.7f);
    EXPECT_LE(text.Position().y, kFollowPointY + 1.3f);
    // The depth is the one the template gives the pop-up's root.
    EXPECT_EQ(text.Position().z, -2.0f);
    EXPECT_FALSE(object.GetComponent<Animator>()->GetBool("FadeOut"));
    Step();
    EXPECT_TRUE(object.GetComponent<Animator>()->GetBool("FadeOut")) << "fades from its first frame";

    // These references turn false once their object is gone. The plain C++ references above cannot
    // tell, and must not be used after the frames below have destroyed the objects.
    const Ref<SceneObject> popRef(object);
    const Ref<SceneObject> textRef(rewardPop.RewardTextPop->Object());
    rewardPop.DestroyEverything();
    // 127 frames are 1.984 s and two more make 2.016 s, so the pair of checks brackets a removal
    // two seconds after the call. The pop-up and its text have to go together.
    Step(127);
    EXPECT_TRUE(popRef && textRef) << "1.98 s later";
    Step(2);
    EXPECT_FALSE(popRef);
    EXPECT_FALSE(textRef);
  }
}

}  // namespace
}  // namespace jg
