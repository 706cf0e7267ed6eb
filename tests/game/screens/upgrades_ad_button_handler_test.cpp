/*
 * Drives an UpgradesAdButtonHandler over a small scene and checks how an offer lives and ends: a
 * random card is blocked, the ad button takes its place, and a watched video, an early close or a
 * timeout takes the offer down. The fixture builds three cards and the video button, wires the
 * handler to them and runs one frame. The tests then start offers themselves and read the outcome
 * from the ad button, the chosen card and its spec.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "game/economy/player_props_base.h"
#include "game/economy/specs/upgradeable_base.h"
#include "game/economy/upgrade_base.h"
#include "game/screens/upgrades_ad_button_handler.h"
#include "tests/game/screens/screens_fixture.h"

namespace jg {
namespace {

class UpgradesAdButtonHandlerTest : public testing::ScreensSceneTest {
 protected:
  UpgradesAdButtonHandlerTest() {
    {
      // The handler's references are all set before this scope closes, and the first frame runs
      // only after that.
      Engine::ConstructionScope scene(engine);
      const std::array<const char*, 3> specs{"HEIGHT", "STORAGE", "OFFLINE"};
      for (std::size_t i = 0; i < specs.size(); ++i) {
        // The cards stand at x 200, 540 and 880, so comparing positions tells which one is
        // covered.
        SceneObject& card = AddUiButton(std::string("Card") + specs[i], {200.0f + 340.0f * i, 300.0f});
        card.AddComponent<UpgradeBase>().SpecName = specs[i];
        cards[i] = card.GetComponent<Button>();
      }
      SceneObject& adObject = AddUiButton("UpgradeAdButton", {540.0f, 900.0f});
      adVideo = &adObject.AddComponent<QelRvButton>();
      adObject.SetActive(false);
      handler = &engine.CreateObject("Offers").AddComponent<UpgradesAdButtonHandler>();
      handler->upgradeAdButton = *adObject.GetComponent<Button>();
      handler->qelRvButton = *adVideo;
      for (Button* card : cards) handler->upgradeButtons.emplace_back(card);
    }
    Step();
  }

  Button& AdButton() const { return *handler->upgradeAdButton; }
  bool OfferShown() const { return AdButton().Object().ActiveSelf(); }

  void Offer() {
    handler->AssignRVToRandomButton();
    Step();  // the video button's first frame
  }

  std::array<Button*, 3> cards{};
  QelRvButton* adVideo = nullptr;
  UpgradesAdButtonHandler* handler = nullptr;
};

TEST_F(UpgradesAdButtonHandlerTest, EachButtonIsPickedAboutAThirdOfTheTimeAndCoveredWhilePicked) {
  std::array<int, 3> picks{};
  constexpr int kOffers = 600;
  for (int i = 0; i < kOffers; ++i) {
    handler->AssignRVToRandomButton();
    Step();
    Button* chosen = handler->ChosenButton();
    ASSERT_NE(chosen, nullptr);
    EXPECT_FALSE(chosen->Interactable());
    EXPECT_TRUE(OfferShown());
    EXPECT_EQ(AdButton().Object().Position(), chosen->Object().Position());
    for (std::size_t b = 0; b < cards.size(); ++b) picks[b] += cards[b] == chosen ? 1 : 0;
    // The 25-second wait outlives its offer, so it is stopped here; otherwise the passes would
    // leave their waits running side by side.
    handler->StopAllRoutines();
    adVideo->OnRvShown.Raise(false, 2);  // ends the offer
  }
  // 600 offers over three cards give 200 each with a standard deviation of about 11.5, so chance
  // alone hardly ever leaves the band from 140 to 260.
  for (const int count : picks) EXPECT_NEAR(count, kOffers / 3, 60);
}

TEST_F(UpgradesAdButtonHandlerTest, AWatchedVideoUpgradesThePickedSpecFree) {
  Offer();
  UpgradeBase* chosen = handler->ChosenUpgradeBase();
  ASSERT_NE(chosen, nullptr);
  UpgradeableSpecBase* spec = player->Props->GetSpecFieldByName(chosen->SpecName);
  const float value = spec->SpecValue();
  const float cost = spec->Cost();
  const float balance = Balance();
  ASSERT_TRUE(AdButton().Interactable());
  adVideo->ShowRv();
  SitOutTheAd();
  EXPECT_GT(spec->SpecValue(), value);
  EXPECT_GT(spec->Cost(), cost);
  EXPECT_EQ(Balance(), balance);
  EXPECT_FALSE(OfferShown());
  EXPECT_TRUE(handler->ChosenButton()->Interactable());
}

TEST_F(UpgradesAdButtonHandlerTest, AVideoClosedEarlyOrTwentyFiveSecondsEndTheOfferWithoutUpgrade) {
  Offer();
  UpgradeableSpecBase* spec = player->Props->GetSpecFieldByName(handler->ChosenUpgradeBase()->SpecName);
  const float value = spec->SpecValue();
  adVideo->ShowRv();
  Step();
  sdk.CloseFullscreenAd();
  Step(2);
  EXPECT_FALSE(OfferShown());
  EXPECT_EQ(spec->SpecValue(), value);

  Step(25 * 64);  // the first offer's wait runs out harmlessly
  Offer();
  // At 64 frames a second, 24 s plus the frame inside Offer is 1537 frames, short of the 1600 in
  // 25 s; the 66 below make 1603.
  Step(24 * 64);
  EXPECT_TRUE(OfferShown());
  Step(1 * 64 + 2);
  EXPECT_FALSE(OfferShown()) << "no video within 25 s: the offer ends by itself";
  EXPECT_TRUE(handler->ChosenButton()->Interactable());
}

TEST_F(UpgradesAdButtonHandlerTest, DisablingDuringAnOfferLeavesItUntilTheNextVideoCallback) {
  Offer();
  handler->SetEnabled(false);
  // Thirty seconds outlast the 25-second wait, yet the offer stays up while the handler is
  // disabled. The video callback still reaches it and ends the offer.
  Step(30 * 64);
  EXPECT_TRUE(OfferShown());
  EXPECT_FALSE(handler->ChosenButton()->Interactable());
  adVideo->OnRvShown.Raise(false, 2);
  EXPECT_FALSE(OfferShown());
}

}  // namespace
}  // namespace jg
