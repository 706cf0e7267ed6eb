// The shop's free-upgrade offer as the game scene wires it: the shop coming back asks for an offer
// after every round, whatever is on screen then.

#include <gtest/gtest.h>

#include <string>

#include "app/scenes/game_scene_names.h"
#include "game/screens/free_upgrade_offer_trigger.h"
#include "game/screens/upgrades_ad_button_handler.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_text.h"
#include "publishing/ads/qel_rv_button.h"
#include "tests/support/game_scene_fixture.h"

namespace jg {
namespace {

class FreeUpgradeOfferTest : public testing::GameSceneTest {
 protected:
  // Long frames: many minutes of shop visits in few steps; the offer waits in game time.
  static constexpr float kLongFrame = 0.25f;

  void SetUp() override {
    LoadGameScene();
    RunFrames(3);
    SceneObject* panel = engine.Find(names::kUpgradesPanel);
    ASSERT_NE(panel, nullptr);
    trigger = panel->GetComponent<FreeUpgradeOfferTrigger>();
    ASSERT_NE(trigger, nullptr);
    handler = trigger->offerHandler.Get();
    ASSERT_NE(handler, nullptr);
    for (const char* name : {"UpgradeHeightButton", "UpgradeStorageButton", "UpgradeOfflineButton"}) {
      SceneObject* card = panel->FindChild(name);
      ASSERT_NE(card, nullptr) << name;
      cards.push_back(card->GetComponent<Button>());
    }
  }

  bool OfferShown() const { return handler->upgradeAdButton->Object().ActiveSelf(); }

  static std::string NameOn(const SceneObject& card) {
    const SceneObject* name = card.FindChild(names::kCardName);
    return name != nullptr ? name->GetComponent<UIText>()->Text() : "";
  }

  // Outside an offer every card is pressable; during one, every card but the covered one, and the
  // FREE card names the upgrade it covers.
  void ExpectOnlyTheCoveredCardIsHeld() const {
    const Button* covered = OfferShown() ? handler->ChosenButton() : nullptr;
    for (const Button* card : cards) {
      EXPECT_EQ(card->Interactable(), card != covered) << card->Object().Name();
    }
    if (covered != nullptr) {
      EXPECT_EQ(NameOn(handler->upgradeAdButton->Object()), NameOn(covered->Object()));
    }
  }

  FreeUpgradeOfferTrigger* trigger = nullptr;
  UpgradesAdButtonHandler* handler = nullptr;
  std::vector<Button*> cards;
};

TEST_F(FreeUpgradeOfferTest, NoCardStaysHeldOutsideItsOwnOfferOverManyShopVisits) {
  // Seconds between the shop's returns, as rounds of every length give them, and what the player does
  // with the offer on screen: nothing, a video watched to its reward, a video closed early.
  enum class Video { None, Rewarded, Closed };
  const struct {
    float secondsToNextVisit;
    Video video;
  } visits[] = {
      {10.0f, Video::None},   {12.0f, Video::None},  {20.0f, Video::Rewarded}, {4.0f, Video::None},
      {15.0f, Video::Closed}, {30.0f, Video::None},  {11.0f, Video::Rewarded}, {11.0f, Video::None},
      {26.0f, Video::None},   {9.0f, Video::Closed}, {14.0f, Video::None},     {18.0f, Video::Rewarded},
      {25.0f, Video::None},   {10.0f, Video::None},  {13.0f, Video::Closed},   {16.0f, Video::None},
  };
  int offersStarted = 0;
  double offerStart = 0.0;
  bool shownBefore = false;
  for (int lap = 0; lap < 3; ++lap) {
    for (const auto& visit : visits) {
      trigger->OnShopShown();
      bool videoDone = visit.video == Video::None;
      for (float waited = 0.0f; waited < visit.secondsToNextVisit; waited += kLongFrame) {
        if (!videoDone && OfferShown() && waited >= 3.0f) {
          handler->qelRvButton->OnRvShown.Raise(visit.video == Video::Rewarded, 2);
          videoDone = true;
        }
        ExpectOnlyTheCoveredCardIsHeld();
        const bool shown = OfferShown();
        if (shown && !shownBefore) {
          ++offersStarted;
          offerStart = engine.Clock().Time();
        }
        if (!shown && shownBefore && visit.video == Video::None) {
          // Left alone, an offer keeps its full time: no earlier offer's end cuts it short.
          EXPECT_GE(engine.Clock().Time() - offerStart, UpgradesAdButtonHandler::kOfferSeconds - kLongFrame);
        }
        shownBefore = shown;
        engine.RunFrame(kLongFrame);
      }
    }
  }
  EXPECT_GT(offersStarted, 10);
}

TEST_F(FreeUpgradeOfferTest, TheShopComingBackDuringAnOfferKeepsThatOffer) {
  trigger->OnShopShown();
  ASSERT_TRUE(OfferShown());
  const Button* covered = handler->ChosenButton();
  for (int visit = 0; visit < 4; ++visit) {
    for (int frame = 0; frame < 12; ++frame) engine.RunFrame(kLongFrame);
    trigger->OnShopShown();
    EXPECT_EQ(handler->ChosenButton(), covered);
  }
  // A video ends the offer early, but the next one waits for the first one's time to run out.
  handler->qelRvButton->OnRvShown.Raise(false, 2);
  EXPECT_FALSE(OfferShown());
  trigger->OnShopShown();
  EXPECT_FALSE(OfferShown());
  ExpectOnlyTheCoveredCardIsHeld();
  for (float waited = 0.0f; waited < UpgradesAdButtonHandler::kOfferSeconds; waited += kLongFrame) {
    engine.RunFrame(kLongFrame);
  }
  trigger->OnShopShown();
  EXPECT_TRUE(OfferShown());
  ExpectOnlyTheCoveredCardIsHeld();
}

}  // namespace
}  // namespace jg
