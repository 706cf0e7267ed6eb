// The shop's card texts stay readable in every state: prices at 4.5:1 against the card's face,
// headers at 3:1, measured from the colours the scene puts on them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/content/art_library.h"
#include "app/content/button_palette.h"
#include "app/scenes/game_scene_names.h"
#include "game/economy/player_props_base.h"
#include "game/economy/upgrade_base.h"
#include "game/player/canon_player.h"
#include "game/screens/free_upgrade_offer_trigger.h"
#include "game/screens/upgrades_ad_button_handler.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"
#include "tests/support/game_scene_fixture.h"

namespace jg {
namespace {

// Undoes the sRGB curve for one channel in the range 0 to 1. Values near black use the straight
// segment, the rest the power curve, because contrast has to be computed from linear light.
float Channel(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

// The weights add up to 1, so white gives 1 and black gives 0. Alpha plays no part, so the colours
// are treated as solid.
float Luminance(Color c) { return 0.2126f * Channel(c.r) + 0.7152f * Channel(c.g) + 0.0722f * Channel(c.b); }

// Puts the lighter colour on top whichever way round the arguments come, so the result is never
// below 1. Black on white gives 1.05 / 0.05 = 21.
float Contrast(Color a, Color b) {
  const float la = Luminance(a);
  const float lb = Luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// The least contrast a text colour has anywhere on a face that shades from top to bottom.
float LeastContrast(Color text, const palette::ButtonColors& face) {
  // Checking the two ends is enough while the text is lighter than both or darker than both, as
  // contrast then changes in one direction across the face.
  return std::min(Contrast(text, face.faceTop), Contrast(text, face.faceBottom));
}

TEST(ContrastTest, MeasuresAsTheWebGuidelinesDo) {
  EXPECT_NEAR(Contrast({0, 0, 0, 1}, {1, 1, 1, 1}), 21.0f, 1e-3f);
  EXPECT_NEAR(Contrast({1, 1, 1, 1}, {1, 1, 1, 1}), 1.0f, 1e-6f);
  // Grey 0x77 is 0.467 as stored and about 0.184 as linear light, so 1.05 / 0.234 gives 4.48. This
  // exercises the power curve, which black and white alone would not.
  EXPECT_NEAR(Contrast(palette::FromHex(0x777777), {1, 1, 1, 1}), 4.48f, 0.01f);
}

class CardContrastTest : public testing::GameSceneTest {
 protected:
  static constexpr float kPrice = 4.5f;
  static constexpr float kHeader = 3.0f;

  void SetUp() override {
    LoadGameScene();
    // A fatal failure in SetUp keeps the test body from running, so the tests can use the card
    // without checking it.
    RunFrames(3);
    card = engine.Find(names::kHeightButton.object);
    ASSERT_NE(card, nullptr);
  }

  Color TintOf(const SceneObject& on, const char* child) const {
    return on.FindChild(child)->GetComponent<UIText>()->Tint();
  }

  // Which of the drawn faces the card shows now.
  const palette::ButtonColors& Face(const SceneObject& on) const {
    // Faces are told apart by sprite address, which works because the art library hands out one
    // shared sprite per name. An unknown face records a failure and is then measured as green,
    // since a function that returns a value cannot use a fatal assertion.
    const Sprite* face = on.GetComponent<UIImage>()->GetSprite();
    if (face == ArtLibrary::Get("button_grey").get()) return palette::kGrey;
    if (face == ArtLibrary::Get("button_free").get()) return palette::kVideo;
    EXPECT_EQ(face, ArtLibrary::Get("button").get());
    return palette::kGreen;
  }

  void ExpectReadable(const SceneObject& on, const char* state, std::initializer_list<const char*> prices,
                      std::initializer_list<const char*> headers) {
    SCOPED_TRACE(state);
    const palette::ButtonColors& face = Face(on);
    for (const char* price : prices) {
      EXPECT_GE(LeastContrast(TintOf(on, price), face), kPrice) << price;
    }
    for (const char* header : headers) {
      EXPECT_GE(LeastContrast(TintOf(on, header), face), kHeader) << header;
    }
  }

  SceneObject* card = nullptr;
};

TEST_F(CardContrastTest, EveryStateOfACardKeepsItsTextReadable) {
  // One card is driven through its states in sequence. Frames run after each change so that the
  // card can update its face and text colours before they are read.
  CanonPlayer::Instance()->Props->SetBalance(1e6f);
  RunFrames(2);
  ExpectReadable(*card, "affordable", {"Cost", "Value"}, {"Name"});

  CanonPlayer::Instance()->Props->SetBalance(0.0f);
  RunFrames(2);
  ExpectReadable(*card, "dimmed", {"Cost", "Value"}, {"Name"});

  // The balance is still zero from the step before, so this click is turned down and brings up the
  // refused look.
  card->GetComponent<UpgradeBase>()->OnUpgradeClicked();
  RunFrames(2);
  ExpectReadable(*card, "refused", {"Cost", "Value"}, {"Name"});

  SceneObject* panel = engine.Find(names::kUpgradesPanel);
  FreeUpgradeOfferTrigger* offer = panel->GetComponent<FreeUpgradeOfferTrigger>();
  offer->OnShopShown();
  RunFrames(2);
  // The free offer sits on a button of its own, with a Label where the upgrade card has Cost and
  // Value.
  ExpectReadable(offer->offerHandler->upgradeAdButton->Object(), "FREE", {"Label"}, {"Name"});
}

}  // namespace
}  // namespace jg
