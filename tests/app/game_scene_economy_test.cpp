// The shop of the real game scene: buying upgrades, the labels, and the round's storage meter.

#include <gtest/gtest.h>

#include "app/content/art_library.h"

#include "app/scenes/game_scene_names.h"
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
#include "platform/ui/ui_image.h"
#include "platform/render/offscreen_renderer.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"
#include "game/economy/upgrade_card_look.h"
#include "tests/support/game_scene_fixture.h"

namespace jg {
namespace {

// Drives the loaded game scene through simulated presses and touches, then checks what a purchase
// leaves behind: stored preferences, label texts, played clips, log lines and the height marker. A
// test that needs particular balances or prices writes them to PlayerPrefs before Start(), so the
// scene loads with them. Click() then works the shop and runs the frames that handle the press,
// after which TextOf() and Played() read the outcome. The last tests leave the buttons aside and
// check the float comparison and the storage meter directly.
class GameSceneEconomyTest : public testing::GameSceneTest {
 protected:
  void Start() {
    LoadGameScene();
    RunFrames(3);
  }
  // A missing parent or child yields "<missing>", so a comparison fails with readable text instead
  // of a crash. A child that is found must carry a UIText.
  std::string TextOf(const std::string& parent, const std::string& child) {
    SceneObject* object = engine.Find(parent);
    SceneObject* label = object != nullptr ? object->FindChild(child) : nullptr;
    return label != nullptr ? label->GetComponent<UIText>()->Text() : "<missing>";
  }
  // Press and release fall in separate frames so the button sees both states. Three frames pass in
  // all, which matters to a test that watches an animation started by the click.
  void Click(const std::string& buttonName) {
    const Vector2 centre = engine.Find(buttonName)->GetComponent<Button>()->ScreenCenter();
    input->Press(centre);
    RunFrames(1);
    input->Release();
    RunFrames(2);
  }
  // Searches the backend's whole record, so it tells that a clip was played but not when or how
  // often. The cast relies on the scene running with the silent backend.
  bool Played(const std::string& clip) {
    const auto& backend = static_cast<const SilentAudioBackend&>(engine.GetSystem<AudioSystem>()->Backend());
    for (const auto& record : backend.Records()) {
      if (record.kind == SilentAudioBackend::Record::Kind::Play && record.clip == clip) return true;
    }
    return false;
  }
};

// No preference is seeded, so these are the starting values; the balance of 80 is below every
// price shown.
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
  // Equal to the starting height price of 100, so the affordability check has to accept equality
  // and leave exactly 0.
  PlayerPrefs::SetFloat("PLAYER_BALANCE", 100.0f);
  Start();
  Click("UpgradeHeightButton");
  // The -1 fallback separates a stored 0 from a key that was never written.
  EXPECT_EQ(PlayerPrefs::GetFloat("PLAYER_BALANCE", -1.0f), 0.0f);
  EXPECT_EQ(PlayerPrefs::GetFloat("HEIGHTSPEC_VALUE", -1.0f), 30.0f);
  EXPECT_EQ(PlayerPrefs::GetFloat("HEIGHTCOST", -1.0f), 117.0f);
  EXPECT_EQ(TextOf("UpgradeHeightButton", "Value"), "30m");
  EXPECT_EQ(TextOf("UpgradeHeightButton", "Cost"), "117 EVO");
  EXPECT_EQ(TextOf("BalancePanel", "Balance"), "0");
  EXPECT_TRUE(Played("tap_upgrade"));
  EXPECT_TRUE(Logged("OnHeightUpgraded"));
  // The marker stands ten units up per metre: the new 30 m gives 300.
  EXPECT_EQ(CanonPlayer::Instance()->yeeter->CurrentHeightMarkerPositionY(), 300);
  EXPECT_FALSE(CanonPlayer::Instance()->yeeter->shouldmove) << "a click on the shop does not start a round";
}

// Makes the same purchase as the click test, but through touch phases, and then waits to see that
// the tap was not also taken as a launch.
TEST_F(GameSceneEconomyTest, ATouchOnAShopCardBuysAndDoesNotStartARound) {
  PlayerPrefs::SetFloat("PLAYER_BALANCE", 100.0f);
  Start();
  const Vector2 centre = engine.Find(names::kHeightButton.object)->GetComponent<Button>()->ScreenCenter();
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

// Every value the number format writes, up to its widest, on one line inside its label and clear of
// the coin beside it.
TEST_F(GameSceneEconomyTest, ShopLabelsFitOnOneLineClearOfTheirCoins) {
  // One balance, plus one value and one cost that are given to all three upgrades alike.
  struct Stats {
    float balance;
    float value;
    float cost;
  };
  const Stats cases[] = {
      {80.0f, 20.0f, 100.0f},           {999999.0f, 10.0f, 1234.0f}, {123456.0f, 123456.0f, 123456.0f},
      {1.23e15f, 1234567.0f, 1.23e15f}, {1e27f, 1e27f, 1e27f},       {9.99e26f, 99.99e21f, 999.99e24f},
  };
  OffscreenRenderer picture(1080, 1920);
  for (const Stats& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.balance) + " " + ::testing::PrintToString(c.value) + " " +
                 ::testing::PrintToString(c.cost));
    // Clears what the previous case stored; the scene is then loaded anew with this case's
    // numbers.
    prefs->DeleteAll();
    PlayerPrefs::SetFloat("PLAYER_BALANCE", c.balance);
    for (const char* spec : {"HEIGHT", "STORAGE", "OFFLINE"}) {
      PlayerPrefs::SetFloat(std::string(spec) + "SPEC_VALUE", c.value);
      PlayerPrefs::SetFloat(std::string(spec) + "COST", c.cost);
    }
    Start();
    // The same renderer draws the labels and later measures them, so both steps use the same text
    // metrics.
    engine.GetSystem<UISystem>()->Draw(picture);

    // Looks the objects up by name on each call, because every case loads the scene again.
    const auto rectOf = [this](const std::string& parent, const std::string& child) {
      return engine.Find(parent)->FindChild(child)->GetComponent<RectTransform>()->ScreenRect();
    };
    const auto expectFits = [&](const std::string& parent, const std::string& child) {
      SCOPED_TRACE(parent + "/" + child);
      const UIText& text = *engine.Find(parent)->FindChild(child)->GetComponent<UIText>();
      // Guards the Lines()[0] below. A failed ASSERT leaves only this lambda, so the remaining
      // labels are still checked.
      ASSERT_EQ(text.Lines().size(), 1u) << text.Text();
      // Measured at the size the text is drawn at, so a label that shrinks to fit is judged as it
      // appears.
      const float width = picture.MeasureText(text.Lines()[0], text.DrawnPixelSize()).x;
      EXPECT_LE(width, rectOf(parent, child).width) << text.Text();
    };
    for (const char* card : {"UpgradeHeightButton", "UpgradeStorageButton", "UpgradeOfflineButton"}) {
      expectFits(card, "Value");
      expectFits(card, "Cost");
      const ScreenRect coin = rectOf(card, "Coin");
      EXPECT_GE(rectOf(card, "Cost").x, coin.x + coin.width) << "the price starts where the coin ends";
      const ScreenRect whole = engine.Find(card)->GetComponent<RectTransform>()->ScreenRect();
      const ScreenRect price = rectOf(card, "Cost");
      EXPECT_LE(price.x + price.width, whole.x + whole.width) << "the price stays on its card";
    }
    expectFits("BalancePanel", "Balance");
    const ScreenRect coin = rectOf("BalancePanel", "Icon");
    EXPECT_GE(rectOf("BalancePanel", "Balance").x, coin.x + coin.width) << "the balance never runs over its coin";
    // The balance sits between its icon on the left and the unit on the right, so both edges are
    // checked.
    EXPECT_LE(rectOf("BalancePanel", "Balance").x + rectOf("BalancePanel", "Balance").width,
              rectOf("BalancePanel", "Unit").x);
  }
}

TEST_F(GameSceneEconomyTest, ACardOutOfReachIsDimmedAndARefusedTapShakesIt) {
  // Lies between the two starting prices, 100 and 163, so one card is in reach and the other is
  // not.
  PlayerPrefs::SetFloat("PLAYER_BALANCE", 150.0f);
  Start();
  const UpgradeCardLook& height = *engine.Find(names::kHeightButton.object)->GetComponent<UpgradeCardLook>();
  const UpgradeCardLook& storage = *engine.Find(names::kStorageButton.object)->GetComponent<UpgradeCardLook>();
  EXPECT_TRUE(height.LooksAffordable()) << "100 of 150";
  EXPECT_FALSE(storage.LooksAffordable()) << "163 of 150";
  // Compares sprite addresses, which works because the library hands out the same sprite for the
  // same name.
  EXPECT_EQ(engine.Find(names::kStorageButton.object)->GetComponent<UIImage>()->GetSprite(),
            ArtLibrary::Get("button_grey").get())
      << "grey while out of reach";
  EXPECT_EQ(engine.Find(names::kHeightButton.object)->GetComponent<UIImage>()->GetSprite(),
            ArtLibrary::Get("button").get());

  const RectTransform& rect = *engine.Find(names::kStorageButton.object)->GetComponent<RectTransform>();
  // Copied before the click, while the card is still, as the reference for both the movement and
  // the return.
  const Vector2 rest = rect.AnchoredPosition();
  Click("UpgradeStorageButton");
  EXPECT_TRUE(Played("no_press"));
  EXPECT_TRUE(storage.IsShaking());
  bool moved = false;
  // The position is read before each frame runs, since the click has already advanced the shake by
  // three frames. The limit of 30 stops the loop if the shake never ends, and the check after it
  // then fails.
  for (int frame = 0; frame < 30 && storage.IsShaking(); ++frame) {
    // Accumulated over the frames because a shake can pass through the resting position in any
    // single one.
    moved = moved || rect.AnchoredPosition() != rest;
    RunFrames(1);
  }
  EXPECT_TRUE(moved);
  EXPECT_FALSE(storage.IsShaking());
  EXPECT_EQ(rect.AnchoredPosition(), rest) << "back where it rests";

  Click("UpgradeHeightButton");  // 50 left: the height card is out of reach now too
  // 150 - 100 leaves 50, below the next height price of 117.
  EXPECT_FALSE(height.LooksAffordable());
  EXPECT_FALSE(height.IsShaking()) << "a purchase does not shake";
}

TEST_F(GameSceneEconomyTest, RefusalBelowThePriceChangesNothing) {
  // Half a unit short of the price: rounding the balance to a whole number before comparing could
  // let this purchase through.
  PlayerPrefs::SetFloat("PLAYER_BALANCE", 116.5f);
  PlayerPrefs::SetFloat("HEIGHTCOST", 117.0f);
  Start();
  Click("UpgradeHeightButton");
  EXPECT_TRUE(Logged("Not enough balance for feature upgrade. Cost = 117  _props.Balance 116.5"));
  EXPECT_TRUE(Played("no_press"));
  EXPECT_EQ(PlayerPrefs::GetFloat("PLAYER_BALANCE", -1.0f), 116.5f);
  // The key was never seeded, so its absence shows that the refusal wrote no upgrade value.
  EXPECT_FALSE(PlayerPrefs::HasKey("HEIGHTSPEC_VALUE"));
}

TEST_F(GameSceneEconomyTest, FreeUpgradeWithNoMoney) {
  // Stored explicitly, because a scene without this key starts with 80; a stored 0 must not be
  // taken for a missing balance.
  PlayerPrefs::SetFloat("PLAYER_BALANCE", 0.0f);
  Start();
  // Called on the component rather than through the button, since a click would be refused at this
  // balance.
  engine.Find(names::kStorageButton.object)->GetComponent<UpgradeBase>()->UpgradeFree();
  RunFrames(1);
  EXPECT_EQ(TextOf("UpgradeStorageButton", "Value"), "6");
  EXPECT_EQ(TextOf("BalancePanel", "Balance"), "0") << "a stored balance of 0 stays 0";
  EXPECT_TRUE(Played("tap_upgrade"));
}

// The tolerance grows with the operands. At 20,000,000 a gap of 20 is one millionth and counts as
// equal, while 40 is two millionths and does not. Two zeros must still match although a purely
// relative tolerance vanishes there.
TEST(UpdateableStatTest, ApproximatelyEqualIsRelative) {
  const struct {
    float a, b;
    bool equal;
  } cases[] = {
      {20000000.0f, 20000020.0f, true},
      {20000000.0f, 20000040.0f, false},
      {80.0f, 81.0f, false},
      {80.0f, 80.0f, true},
      {0.0f, 0.0f, true},
      {-10000000.0f, 80.0f, false},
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
  StorageLeftRound& meter = *engine.Find(names::kStorageLeft)->GetComponent<StorageLeftRound>();
  // The inset with all five slots left. The mask cuts the fill from the top, so the largest inset
  // is the empty bar.
  const float fullHeight = meter.TopInsetFor(5);
  const RectMask& mask = *engine.Find(names::kStorageFillMask)->GetComponent<RectMask>();
  ASSERT_GT(fullHeight, 0.0f);
  EXPECT_FLOAT_EQ(mask.TopInset(), fullHeight) << "an empty bar at the start";

  for (int left = 4; left >= 1; --left) {
    CanonPlayer::Instance()->RewardCollected(reward);
    RunFrames(1);
    EXPECT_EQ(TextOf("StoragePanel", "StorageLeft"), std::to_string(left));
    // The inset shrinks in proportion to the slots left: with 4 left it is 4/5 of the full height,
    // with 1 left 1/5.
    EXPECT_NEAR(mask.TopInset(), fullHeight * static_cast<float>(left) / 5.0f, 1e-3f) << left << " left";
  }
  // Four of five slots are taken here, so the round must still be running.
  EXPECT_FALSE(Logged("EndOfRoundStorageFull"));
  // No frame runs after the fifth reward: the round's end and the meter's reset both have to
  // happen within this call.
  CanonPlayer::Instance()->RewardCollected(reward);
  EXPECT_TRUE(Logged("EndOfRoundStorageFull"));
  EXPECT_EQ(TextOf("StoragePanel", "StorageLeft"), "5") << "the full store resets the meter";
  EXPECT_FLOAT_EQ(mask.TopInset(), fullHeight);
}

}  // namespace
}  // namespace jg
