/*
 * Plays a round up to a collision with an enemy in the glide and checks the three ways out of the
 * revive offer: a watched video resumes the glide, while a video closed early or a decline sends
 * the player down. Each test first reaches the offer through GlideIntoAnEnemy, which needs the
 * launch, the marker and the collected take in that order.
 */
#include <gtest/gtest.h>

#include "tests/game/screens/screens_fixture.h"

namespace jg {
namespace {

constexpr const char* kStartGlide = "CanonPlayer StartGlide ";

class RevivePanelTest : public testing::ScreensSceneTest {
 protected:
  // Into the glide of a later round (no tutorial), with a take of 20, then onto an enemy.
  void GlideIntoAnEnemy() {
    PlayerPrefs::SetInt(RoundManager::ShowOnBoarding, 1);
    rounds->StartRoundStep0();
    startGame->StartRound();
    child->StartJelloAnimation();
    Launch();
    ASSERT_TRUE(StepUntilMarker());
    AddReward(PlayerPosition(), 20);
    // The reward is collected over the following frames, so the take is awaited before the enemy
    // is added.
    ASSERT_TRUE(StepUntil([this] { return rounds->TotalRoundRewardCollected() == 20; }, 10));
    Step(60);  // well clear of the reward before the enemy comes
    HitAnEnemy();
  }
  // Kept apart from the launch, so that a test can meet a second enemy in the same round.
  void HitAnEnemy() {
    AddEnemy(PlayerPosition());
    ASSERT_TRUE(StepUntil([this] { return revivePanel.ActiveSelf(); }, 10));
    Step();  // the video button's first frame
  }
  bool Gliding() const { return player->pm->ShouldMovePointer; }
};

TEST_F(RevivePanelTest, AWatchedVideoResumesTheGlideWithItsTake) {
  GlideIntoAnEnemy();
  EXPECT_FALSE(Gliding()) << "frozen while the offer is open";
  reviveVideo->ShowRv();
  SitOutTheAd();
  EXPECT_FALSE(revivePanel.ActiveSelf());
  EXPECT_EQ(CountInfo("RevivePanel OnRvShown True"), 1);
  EXPECT_EQ(CountInfo("RoundResume"), 1);
  // One glide start comes from the launch and the second from the resume.
  EXPECT_EQ(CountInfo(kStartGlide), 2);
  EXPECT_TRUE(Gliding());
  EXPECT_EQ(rounds->TotalRoundRewardCollected(), 20);
  EXPECT_FALSE(player->IsOnItsWayDown());

  HitAnEnemy();  // another enemy: offered again
  EXPECT_TRUE(revivePanel.ActiveSelf());
  EXPECT_EQ(CountInfo("RevivePanel awake"), 1) << "created once, at the first opening";
}

TEST_F(RevivePanelTest, AVideoClosedEarlyEndsTheRoundLikeADeclineWithoutItsSound) {
  GlideIntoAnEnemy();
  reviveVideo->ShowRv();
  Step();
  sdk.CloseFullscreenAd();
  Step(2);
  EXPECT_FALSE(revivePanel.ActiveSelf());
  EXPECT_EQ(CountInfo("RevivePanel OnRvShown False"), 1);
  EXPECT_TRUE(player->IsOnItsWayDown()) << "the return has begun";
  EXPECT_EQ(CountSound("play no_thanks"), 0);
  // Ending the round leaves the collected take as it was.
  EXPECT_EQ(rounds->TotalRoundRewardCollected(), 20);
}

TEST_F(RevivePanelTest, ADeclinePlaysNoThanksAndEndsTheRound) {
  GlideIntoAnEnemy();
  revive->NoThanksPressed();
  EXPECT_FALSE(revivePanel.ActiveSelf());
  EXPECT_EQ(CountSound("play no_thanks"), 1);
  // The way down is checked one frame after the decline, while the panel closes and the sound
  // plays within the call.
  Step();
  EXPECT_TRUE(player->IsOnItsWayDown());
  EXPECT_EQ(CountInfo("RoundResume"), 0);
}

}  // namespace
}  // namespace jg
