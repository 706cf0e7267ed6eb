// The round from tap to tap, driven the way the scene drives it: taps through the input, animation
// events called where the animations would call them, the rest by the game's own frames.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/round_scene_fixture.h"

namespace jg {
namespace {

constexpr const char* kStartGlide = "CanonPlayer StartGlide ";

class RoundFlowTest : public testing::RoundSceneTest {
 protected:
  static constexpr Vector2 kOpenSky{540.0f, 1400.0f};

  Vector2 ButtonPoint() const { return shopButton.GetComponent<Button>()->ScreenCenter(); }

  void Tap(Vector2 screen) {
    input.SetTouch(TouchPhase::Began, screen);
    Step();
    input.SetTouch(TouchPhase::Ended, screen);
    Step();
  }

  bool RoundStarted() const {
    return !PanelShown(upgradesPanel) && !PanelShown(balancePanel) && PanelShown(storagePanel);
  }
  bool ShopOpen() const { return PanelShown(upgradesPanel) && PanelShown(balancePanel) && !PanelShown(storagePanel); }

  // From the tap to the height marker.
  void RiseToMarker() {
    Tap(kOpenSky);
    startGame->StartRound();       // the shop panels have hidden
    child->StartJelloAnimation();  // the jump lands on the launcher
    Launch();                      // the launcher's fire event
    ASSERT_TRUE(StepUntilMarker());
  }

  // From a glide ended by the storage meter to the roll-out's end, with the sequencer's steps between.
  void ReturnAndRollOut() {
    rounds->RoundEnd();
    ASSERT_TRUE(StepUntil([this] { return !player->IsOnItsWayDown(); }));
    child->OnRollOutEnd();
  }

  // The shop is back: roll into idle and listen for the next tap.
  void SettleIntoIdle() {
    startGame->EndRound();
    child->OnRollIntoEnd();
  }
};

TEST_F(RoundFlowTest, TapOverAShopButtonNeitherStartsTheRoundNorHidesTheHint) {
  gameManager->AttachListeners();

  Tap(ButtonPoint());
  EXPECT_EQ(CountInfo("StartGame"), 1);
  EXPECT_TRUE(ShopOpen());
  EXPECT_TRUE(HintVisible());

  Tap(kOpenSky);
  EXPECT_EQ(CountInfo("StartGame"), 2) << "the handler stayed subscribed";
  EXPECT_TRUE(RoundStarted());
  EXPECT_FALSE(HintVisible());

  Tap(kOpenSky);
  EXPECT_EQ(CountInfo("StartGame"), 2) << "no tap handler until the round is over";
}

TEST_F(RoundFlowTest, TheHintIsHiddenBeforeTheStartHandlerRuns) {
  // A hint that has not had a frame yet listens already, ahead of anything attached after it.
  SceneObject& hint = engine.CreateObject("LateHint");
  const SpriteRenderer& picture = hint.AddComponent<SpriteRenderer>(testing::PlainSprite());
  hint.AddComponent<TapToBounce>();
  bool hintVisibleThen = true;
  bool startedThen = true;
  InputManager::OnTouchBegan.Add([&](int, Vector3, TouchPhase) {
    hintVisibleThen = picture.Enabled();
    startedThen = RoundStarted();
  });
  gameManager->AttachListeners();

  Tap(kOpenSky);
  EXPECT_FALSE(hintVisibleThen);
  EXPECT_FALSE(startedThen);
  EXPECT_TRUE(RoundStarted());
}

TEST_F(RoundFlowTest, FreshInstallShowsTheTutorialAtTheFirstMarkerOnly) {
  gameManager->AttachListeners();
  Tap(kOpenSky);
  EXPECT_FALSE(BodyBool("jump"));
  startGame->StartRound();
  EXPECT_TRUE(BodyBool("jump"));
  child->StartJelloAnimation();
  EXPECT_TRUE(launcherObject.GetComponent<Animator>()->GetBool("fired"));
  Launch();
  ASSERT_TRUE(StepUntil([] { return CameraFollow::follow; }));
  EXPECT_FALSE(PlayerPrefs::HasKey(RoundManager::ShowOnBoarding)) << "not written at the tap or during the rise";

  ASSERT_TRUE(StepUntilMarker());
  EXPECT_EQ(PlayerPrefs::GetInt(RoundManager::ShowOnBoarding, -1), 1);
  EXPECT_EQ(CountInfo("HandleShowTutorialFlow isFirstRun = -1"), 1);
  EXPECT_TRUE(tutorialPanel.ActiveSelf());
  const float marker = static_cast<float>(yeet->CurrentHeightMarkerPositionY());
  Step(60);
  EXPECT_EQ(CountInfo(kStartGlide), 0) << "the player hangs at the marker";
  EXPECT_FLOAT_EQ(PlayerPosition().y, marker);

  Tap(ButtonPoint());  // the tutorial takes any touch, over a button too
  EXPECT_EQ(CountInfo(kStartGlide), 1);
  EXPECT_FALSE(tutorialPanel.ActiveSelf());
  Tap(kOpenSky);
  EXPECT_EQ(CountInfo(kStartGlide), 1) << "the closed tutorial no longer listens";

  ReturnAndRollOut();
  Step(80);
  SettleIntoIdle();
  for (int round = 2; round <= 3; ++round) {
    SCOPED_TRACE(::testing::Message() << "round " << round);
    RiseToMarker();
    EXPECT_EQ(CountInfo(kStartGlide), round) << "exactly one glide start, in the marker's frame";
    EXPECT_FALSE(tutorialPanel.ActiveSelf());
    ReturnAndRollOut();
    Step(80);
    SettleIntoIdle();
  }
  EXPECT_EQ(CountInfo("HandleShowTutorialFlow isFirstRun = 1"), 1) << "the check runs until it switches itself off";
}

TEST_F(RoundFlowTest, AnyStoredValueBelowOneStillShowsTheTutorial) {
  PlayerPrefs::SetInt(RoundManager::ShowOnBoarding, 0);
  gameManager->AttachListeners();
  RiseToMarker();
  EXPECT_TRUE(tutorialPanel.ActiveSelf());
  EXPECT_EQ(PlayerPrefs::GetInt(RoundManager::ShowOnBoarding, -1), 1);
  EXPECT_EQ(CountInfo(kStartGlide), 0);
}

TEST_F(RoundFlowTest, PayoutOpensOnlyWithATakeAndOtherwiseTheShopReopensASecondAfterTheRollOut) {
  PlayerPrefs::SetInt(RoundManager::ShowOnBoarding, 1);
  gameManager->AttachListeners();

  RiseToMarker();
  ReturnAndRollOut();
  EXPECT_FALSE(endOfRoundPanel.ActiveSelf());
  Step(3, 0.25f);
  EXPECT_TRUE(RoundStarted()) << "0.75 s after the roll-out";
  Step(1, 0.25f);
  EXPECT_TRUE(ShopOpen()) << "1 s after the roll-out";
  SettleIntoIdle();
  EXPECT_TRUE(HintVisible());
  EXPECT_FALSE(launcherObject.GetComponent<Animator>()->GetBool("fired"));

  RiseToMarker();
  // Worth what the camera would make of them at this height, so that being seen changes nothing.
  AddReward(PlayerPosition(), 20);
  AddReward(PlayerPosition(), 40, /*special=*/true);
  ASSERT_TRUE(StepUntil([this] { return rounds->TotalRoundRewardCollected() == 60; }, 10));
  ReturnAndRollOut();
  EXPECT_TRUE(endOfRoundPanel.ActiveSelf());
  Step(8, 0.25f);
  EXPECT_TRUE(RoundStarted()) << "the payout panel reopens the shop when it closes";
}

TEST_F(RoundFlowTest, RoundTotalSumsTheRewardsAndStartsAgainAtTheNextRound) {
  PlayerPrefs::SetInt(RoundManager::ShowOnBoarding, 1);
  gameManager->AttachListeners();
  RiseToMarker();

  for (const bool special : {false, true, false}) {
    AddReward(PlayerPosition(), special ? 40 : 20, special);
    Step(3);
  }
  EXPECT_EQ(rounds->TotalRoundRewardCollected(), 80);

  // An enemy, then a watched revive: the glide goes on with its take.
  AddEnemy(PlayerPosition());
  ASSERT_TRUE(StepUntil([this] { return revivePanel.ActiveSelf(); }, 10));
  rounds->RoundResume();
  EXPECT_FALSE(revivePanel.ActiveSelf());
  EXPECT_EQ(CountInfo(kStartGlide), 2);
  EXPECT_EQ(rounds->TotalRoundRewardCollected(), 80);

  rounds->StartRoundStep0();
  EXPECT_EQ(rounds->TotalRoundRewardCollected(), 0);
}

}  // namespace
}  // namespace jg
