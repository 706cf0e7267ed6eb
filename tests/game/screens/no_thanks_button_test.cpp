// The decline button's delay: hidden and unusable for ThanksWaitTimeSecs after its panel opens, shown
// and usable after; every opening waits afresh.

#include <gtest/gtest.h>

#include "game/screens/no_thanks_button.h"
#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/ui/button.h"
#include "tests/support/engine_fixture.h"

namespace jg {
namespace {

// Builds three levels: the panel, the decline object with its Button, and a child with the
// Animator and the NoThanksButton. The component under test therefore works on a Button one level
// above it and on the Animator beside it.
class NoThanksButtonTest : public testing::EngineTest {
 protected:
  // A power of two is exact in a float, so 64 ticks add up to one second without drift.
  static constexpr float kTick = 1.0f / 64.0f;

  NoThanksButtonTest() {
    // The panel is closed before the components are added, so the wait begins when a test opens
    // it.
    panel.SetActive(false);
    declineButton = &decline.AddComponent<Button>();
    SceneObject& fader = decline.CreateChild("NoThanks");
    AnimatorController fade;
    // The parameter has to be added before the controller is moved into the Animator.
    fade.AddBool(NoThanksButton::kFadeInParameter);
    animator = &fader.AddComponent<Animator>(std::move(fade));
    noThanks = &fader.AddComponent<NoThanksButton>();
  }

  // The cast drops part frames: 2.4 s runs 153 frames (about 2.39 s) and 0.2 s runs 12 more, 165
  // in all (about 2.58 s). The two calls thus fall on either side of the 2.5 s delay, which is 160
  // frames.
  void RunSeconds(float seconds) { RunFrames(static_cast<int>(seconds * 64.0f), kTick); }
  bool Shown() const { return animator->GetBool(NoThanksButton::kFadeInParameter); }
  bool Usable() const { return declineButton->Interactable(); }

  SceneObject& panel = engine.CreateObject("EndOfRoundPanel");
  SceneObject& decline = panel.CreateChild("NoThanksButton");
  Button* declineButton = nullptr;
  Animator* animator = nullptr;
  NoThanksButton* noThanks = nullptr;
};

TEST_F(NoThanksButtonTest, TheDeclineWaitsTwoAndAHalfSecondsAfterTheOpening) {
  panel.SetActive(true);
  RunSeconds(2.4f);
  EXPECT_FALSE(Usable());
  EXPECT_FALSE(Shown());
  RunSeconds(0.2f);
  EXPECT_TRUE(Usable());
  EXPECT_TRUE(Shown());
}

TEST_F(NoThanksButtonTest, APanelClosedEarlyWaitsTheFullDelayWhenItOpensAgain) {
  panel.SetActive(true);
  RunSeconds(1.0f);
  panel.SetActive(false);
  EXPECT_FALSE(Usable());
  // Together with the second spent open this makes 3 s, so a wait that kept running while the
  // panel was closed would already be over at the reopening.
  RunSeconds(2.0f);
  panel.SetActive(true);
  EXPECT_FALSE(Usable()) << "opens hidden again";
  EXPECT_FALSE(Shown());
  RunSeconds(2.4f);
  EXPECT_FALSE(Usable()) << "the first opening's wait did not carry over";
  RunSeconds(0.2f);
  EXPECT_TRUE(Usable());
  panel.SetActive(false);
  EXPECT_FALSE(Shown());
  EXPECT_FALSE(Usable());
}

TEST_F(NoThanksButtonTest, TheFadeInEventWritesItsLine) {
  noThanks->OnNoThanksVisible();
  EXPECT_TRUE(log.Contains(LogLevel::Info, "OnNoThanksVisible"));
}

}  // namespace
}  // namespace jg
