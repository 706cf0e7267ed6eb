// The shop of the real game scene: buying upgrades, the labels, and the round's storage meter.

#include <gtest/gtest.h>

#include "game/economy/storage_left_round.h"
#include "game/economy/updateable_stat.h"
#include "game/economy/upgrade_base.h"
#include "game/player/canon_player.h"
#include "game/player/yeet.h"
#include "game/world/reward.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/silent_audio_backend.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/ui_text.h"
#include "tests/support/game_scene_fixture.h"

namespace jg {
namespace {

class GameSceneEconomyTest : public testing::GameSceneTest {
 protected:
  void Start() {
    LoadGameScene();
    RunFrames(3);
  }
  std::string TextOf(const std::string& parent, const std::string& child) {
    SceneObject* object = engine.Find(parent);
    SceneObject* label = object != nullptr ? object->FindChild(child) : nullptr;
    return label != nullptr ? label->GetComponent<UIText>()->Text() : "<missing>";
  }
  void Click(const std::string& buttonName) {
    const Vector2 centre = engine.Find(buttonName)->GetComponent<Button>()->ScreenCenter();
    input->Press(centre);
    RunFrames(1);
    input->Release();
    RunFrames(2);
  }
  bool Played(const std::string& clip) {
    const auto& backend = static_cast<const SilentAudioBackend&>(engine.GetSystem<AudioSystem>()->Backend());
    for (const auto& record : backend.Records()) {
      if (record.kind == SilentAudioBackend::Record::Kind::Play && record.clip == clip) return true;
    }
    return false;
  }
};

TEST_F(GameSceneEconomyTest, FreshStoreLabels) {
  Start();
  const struct {
    const char* parent;
    const char* child;
    const char* text;
  } labels[] = {
      {"BalancePanel", "Balance", "80"},           {"UpgradeHeightButton", "Value", "20m"},
      {"UpgradeHeightButton", "Cost", "100 EVO"},  {"UpgradeStorageButton", "Value", "5"},
      {"UpgradeStorageButton", "Cost", "163 EVO"}, {"UpgradeOfflineButton", "Value", "4 Evo/min"},
      {"UpgradeOfflineButton", "Cost", "100 EVO"},
  };
  for (const auto& label : labels) {
    EXPECT_EQ(TextOf(label.parent, label.child), label.text) << label.parent << "/" << label.child;
  }
}

TEST_F(GameSceneEconomyTest, PurchaseAtExactlyThePriceMovesTheMarker) {
  PlayerPrefs::SetFloat("PLAYER_BALANCE", 100.0f);
  Start();
  Click("UpgradeHeightButton");
  EXPECT_EQ(PlayerPrefs::GetFloat("PLAYER_BALANCE", -1.0f), 0.0f);
  EXPECT_EQ(PlayerPrefs::GetFloat("HEIGHTSPEC_VALUE", -1.0f), 30.0f);
  EXPECT_EQ(PlayerPrefs::GetFloat("HEIGHTCOST", -1.0f), 117.0f);
  EXPECT_EQ(TextOf("UpgradeHeightButton", "Value"), "30m");
  EXPECT_EQ(TextOf("UpgradeHeightButton", "Cost"), "117 EVO");
  EXPECT_EQ(TextOf("BalancePanel", "Balance"), "0");
  EXPECT_TRUE(Played("tap_upgrade"));
  EXPECT_TRUE(Logged("OnHeightUpgraded"));
  EXPECT_EQ(CanonPlayer::Instance()->yeeter->CurrentHeightMarkerPositionY(), 300);
  EXPECT_FALSE(CanonPlayer::Instance()->yeeter->shouldmove) << "a click on the shop does not start a round";
}

TEST_F(GameSceneEconomyTest, ATouchOnAShopCardBuysAndDoesNotStartARound) {
  PlayerPrefs::SetFloat("PLAYER_BALANCE", 100.0f);
  Start();
  const Vector2 centre = engine.Find("UpgradeHeightButton")->GetComponent<Button>()->ScreenCenter();
  input->TouchAt(centre, TouchPhase::Began);
  RunFrames(1);
  input->TouchAt(centre, TouchPhase::Ended);
  RunFrames(2);
  EXPECT_EQ(PlayerPrefs::GetFloat("PLAYER_BALANCE", -1.0f), 0.0f);
  EXPECT_EQ(PlayerPrefs::GetFloat("HEIGHTSPEC_VALUE", -1.0f), 30.0f);
  EXPECT_TRUE(Played("tap_upgrade"));
  RunFrames(120);  // long enough for a launch to be under way
  EXPECT_FALSE(CanonPlayer::Instance()->yeeter->shouldmove) << "the tap stayed on the shop";

  // A touch on the sky still starts the round.
  input->TouchAt({540.0f, 1100.0f}, TouchPhase::Began);
  RunFrames(1);
  input->TouchAt({540.0f, 1100.0f}, TouchPhase::Ended);
  EXPECT_TRUE(RunUntil([] { return CanonPlayer::Instance()->yeeter->shouldmove; }, 600));
}

TEST_F(GameSceneEconomyTest, RefusalBelowThePriceChangesNothing) {
  PlayerPrefs::SetFloat("PLAYER_BALANCE", 116.5f);
  PlayerPrefs::SetFloat("HEIGHTCOST", 117.0f);
  Start();
  Click("UpgradeHeightButton");
  EXPECT_TRUE(Logged("Not enough balance for feature upgrade. Cost = 117  _props.Balance 116.5"));
  EXPECT_TRUE(Played("no_press"));
  EXPECT_EQ(PlayerPrefs::GetFloat("PLAYER_BALANCE", -1.0f), 116.5f);
  EXPECT_FALSE(PlayerPrefs::HasKey("HEIGHTSPEC_VALUE"));
}

TEST_F(GameSceneEconomyTest, FreeUpgradeWithNoMoney) {
  PlayerPrefs::SetFloat("PLAYER_BALANCE", 0.0f);
  Start();
  engine.Find("UpgradeStorageButton")->GetComponent<UpgradeBase>()->UpgradeFree();
  RunFrames(1);
  EXPECT_EQ(TextOf("UpgradeStorageButton", "Value"), "6");
  EXPECT_EQ(TextOf("BalancePanel", "Balance"), "0") << "a stored balance of 0 stays 0";
  EXPECT_TRUE(Played("tap_upgrade"));
}

TEST(UpdateableStatTest, ApproximatelyEqualIsRelative) {
  const struct {
    float a, b;
    bool equal;
  } cases[] = {
      {20000000.0f, 20000020.0f, true}, {20000000.0f, 20000040.0f, false},
      {80.0f, 81.0f, false},            {80.0f, 80.0f, true},
      {0.0f, 0.0f, true},               {-10000000.0f, 80.0f, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UpdateableStat::ApproximatelyEqual(c.a, c.b), c.equal) << c.a << " vs " << c.b;
  }
}

TEST_F(GameSceneEconomyTest, StorageMeterFillsAndEndsTheRoundWhenFull) {
  Start();
  SceneObject& candy = engine.CreateObject("Reward_");
  Reward& reward = candy.AddComponent<Reward>();
  reward.RewardAmount = 1000;  // the amount does not matter: one slot per reward
  StorageLeftRound& meter = *engine.Find("StorageLeft")->GetComponent<StorageLeftRound>();
  const float fullHeight = meter.TopInsetFor(5);
  const RectMask& mask = *engine.Find("FillMask")->GetComponent<RectMask>();
  ASSERT_GT(fullHeight, 0.0f);
  EXPECT_FLOAT_EQ(mask.TopInset(), fullHeight) << "an empty bar at the start";

  for (int left = 4; left >= 1; --left) {
    CanonPlayer::Instance()->RewardCollected(reward);
    RunFrames(1);
    EXPECT_EQ(TextOf("StoragePanel", "StorageLeft"), std::to_string(left));
    EXPECT_NEAR(mask.TopInset(), fullHeight * static_cast<float>(left) / 5.0f, 1e-3f) << left << " left";
  }
  EXPECT_FALSE(Logged("EndOfRoundStorageFull"));
  CanonPlayer::Instance()->RewardCollected(reward);
  EXPECT_TRUE(Logged("EndOfRoundStorageFull"));
  EXPECT_EQ(TextOf("StoragePanel", "StorageLeft"), "5") << "the full store resets the meter";
  EXPECT_FLOAT_EQ(mask.TopInset(), fullHeight);
}

}  // namespace
}  // namespace jg
