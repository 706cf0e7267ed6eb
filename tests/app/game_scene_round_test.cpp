// A whole round of the real game scene, tap to tap, headless.

#include <gtest/gtest.h>

#include "app/scenes/game_scene_names.h"
#include "game/screens/end_round_panel.h"

#include "game/flow/game_manager.h"
#include "game/flow/round_manager.h"
#include "game/player/camera_follow.h"
#include "game/player/canon_player.h"
#include "game/player/pointer_mover.h"
#include "game/player/yeet.h"
#include "platform/anim/animator.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/rect_transform.h"
#include "tests/support/game_scene_fixture.h"

namespace jg {
namespace {

// The middle of the sky, clear of every panel.
constexpr Vector2 kOpenSky{540.0f, 1000.0f};

class GameSceneRoundTest : public testing::GameSceneTest {
 protected:
  void SetUp() override {
    LoadGameScene();
    RunFrames(3);
  }
  CanonPlayer& Player() { return *CanonPlayer::Instance(); }
  float PlayerY() { return Player().Object().Position().y; }
  bool HintVisible() { return engine.Find(names::kTapHint)->GetComponent<SpriteRenderer>()->Enabled(); }
  bool PanelShown(const char* name) { return engine.Find(name)->GetComponent<Animator>()->GetBool("Show"); }
  bool TutorialOpen() {
    const SceneObject* tutorial = engine.Find(names::kTutorialPanel);
    return tutorial != nullptr && tutorial->ActiveInHierarchy();
  }

  // From the tap to the player hanging at the marker (or gliding, after the first round).
  void TapAndRise() {
    Tap(kOpenSky);
    ASSERT_FALSE(HintVisible());
    ASSERT_TRUE(RunUntil([&] { return Player().yeeter->shouldmove; }, 200)) << "the launcher never fired";
  }
};

TEST_F(GameSceneRoundTest, FirstRoundFromTapToTap) {
  ASSERT_TRUE(HintVisible());
  ASSERT_TRUE(PanelShown("UpgradesPanel"));
  ASSERT_FALSE(PanelShown("StoragePanel"));

  TapAndRise();
  EXPECT_TRUE(Logged("StartGame"));
  EXPECT_FALSE(PanelShown("UpgradesPanel"));
  EXPECT_FALSE(PanelShown("BalancePanel"));
  EXPECT_TRUE(PanelShown("StoragePanel"));
  EXPECT_FALSE(PlayerPrefs::HasKey(RoundManager::ShowOnBoarding)) << "written at the marker, not at the tap";

  // The dash to the camera follow point takes 0.1 s; then the camera follows.
  ASSERT_TRUE(RunUntil([&] { return CameraFollow::follow; }, 30));
  ASSERT_TRUE(RunUntil([&] { return !Player().yeeter->shouldmove; }, 600)) << "the rise never reached its marker";
  EXPECT_FLOAT_EQ(PlayerY(), 200.0f);
  EXPECT_TRUE(Logged("HandleShowTutorialFlow isFirstRun = -1"));
  EXPECT_EQ(PlayerPrefs::GetInt(RoundManager::ShowOnBoarding, -1), 1);
  ASSERT_TRUE(TutorialOpen());

  // Hanging at the marker until the touch; any touch counts.
  RunFrames(30);
  EXPECT_FLOAT_EQ(PlayerY(), 200.0f);
  EXPECT_FALSE(Logged("CanonPlayer StartGlide "));
  Tap(kOpenSky);
  EXPECT_FALSE(TutorialOpen());
  EXPECT_EQ(CountLines("CanonPlayer StartGlide "), 1);

  // Steering during the glide.
  RunFrames(10);
  const float xBefore = Player().Object().Position().x;
  input->Press(kOpenSky);
  RunFrames(1);
  input->MoveTo(kOpenSky + Vector2{100.0f, 0.0f});
  RunFrames(1);
  input->Release();
  RunFrames(1);
  EXPECT_GT(Player().Object().Position().x, xBefore);

  // Down to the bottom line, back to the launcher, roll out, panels back 1 s later, roll back in.
  ASSERT_TRUE(RunUntil([&] { return Logged("EndOfRoundStorageFull"); }, 3000));
  ASSERT_TRUE(RunUntil([&] { return Logged("ShowCollected"); }, 600));
  ASSERT_TRUE(RunUntil([&] { return !Player().IsOnItsWayDown(); }, 120));
  EXPECT_FALSE(CameraFollow::follow);
  // With a take the payout opens first; declining it pays and reopens the shop.
  SceneObject* payout = nullptr;
  ASSERT_TRUE(RunUntil(
      [&] {
        payout = engine.Find(names::kEndOfRoundPanel);
        return payout != nullptr || PanelShown("UpgradesPanel");
      },
      300));
  if (payout != nullptr) {
    payout->GetComponent<EndRoundPanel>()->NoThanksPressed();
  }
  ASSERT_TRUE(RunUntil([&] { return PanelShown("UpgradesPanel"); }, 300));
  EXPECT_TRUE(PanelShown("BalancePanel"));
  EXPECT_FALSE(PanelShown("StoragePanel"));
  ASSERT_TRUE(RunUntil([&] { return HintVisible(); }, 300)) << "the round never settled back to waiting";
  EXPECT_FLOAT_EQ(PlayerY(), Player().StartingVector().y);

  // The second round glides the moment the marker is reached.
  TapAndRise();
  ASSERT_TRUE(RunUntil([&] { return CountLines("CanonPlayer StartGlide ") == 2; }, 600));
  EXPECT_FALSE(TutorialOpen());
  EXPECT_TRUE(Logged("HandleShowTutorialFlow isFirstRun = 1"));
  RunFrames(60);
  EXPECT_EQ(CountLines("CanonPlayer StartGlide "), 2) << "exactly one glide start per round";
}

TEST_F(GameSceneRoundTest, TapOnAButtonNeitherStartsTheRoundNorHidesTheHint) {
  // The balance panel's text sits on top of the screen; use a UI text the scene is sure to have.
  SceneObject* title = engine.Find("Title");
  ASSERT_NE(title, nullptr);
  const ScreenRect rect = title->GetComponent<RectTransform>()->ScreenRect();
  Tap(rect.Center());
  EXPECT_TRUE(HintVisible());
  EXPECT_TRUE(Logged("StartGame"));
  EXPECT_TRUE(PanelShown("UpgradesPanel"));
  RunFrames(60);
  EXPECT_FALSE(Player().yeeter->shouldmove);

  // Still listening: the next tap in the open sky starts the round.
  TapAndRise();
}

}  // namespace
}  // namespace jg
