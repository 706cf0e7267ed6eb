#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "platform/ui/button.h"
#include "platform/ui/ui_text.h"
#include "tests/platform/ui/ui_fixture.h"

namespace jg {
namespace {

using testing::ColorNear;

class ButtonTest : public testing::UITest {
 protected:
  ButtonTest() {
    AddEventSystem();
    a = &MakeButton("A", {300, 300}, clicksOnA);
    b = &MakeButton("B", {700, 300}, clicksOnB);
    // A label on A's left half (210..290 × 270..330) that catches the hit before A does.
    Place(a->Object(), "A label", {50, 50}, {80, 60}).AddComponent<UIText>("Play");
  }

  Button& MakeButton(const std::string& name, Vector2 center, int& clicks) {
    SceneObject& object = Box(*canvas, name, center, {200, 100}, kBaseColor);
    Button& button = object.AddComponent<Button>();
    button.onClick.AddCall([&clicks] { ++clicks; });
    return button;
  }

  static constexpr Color kBaseColor{0.8f, 0.6f, 0.4f, 1.0f};
  static constexpr Vector2 kOutside{540, 1500};

  int clicksOnA = 0;
  int clicksOnB = 0;
  Button* a = nullptr;
  Button* b = nullptr;
};

TEST_F(ButtonTest, ClicksOnlyWhenPressAndReleaseBothLandOnAnInteractableButton) {
  const Vector2 onA{330, 300};
  const Vector2 onALabel{250, 300};
  const Vector2 onB{700, 300};
  struct Case {
    const char* name;
    Vector2 press;
    Vector2 release;
    std::function<void(Button& a)> whileHeld;
    int clicksOnA;
    int clicksOnB;
  };
  const Case cases[] = {
      {"press and release on A", onA, onA, {}, 1, 0},
      {"press on A's label, release on A", onALabel, onA, {}, 1, 0},
      {"press on A, release on B", onA, onB, {}, 0, 0},
      {"press outside, release on A", kOutside, onA, {}, 0, 0},
      {"press on A, release outside", onA, kOutside, {}, 0, 0},
      {"A made not interactable while held", onA, onA, [](Button& button) { button.SetInteractable(false); }, 0, 0},
      {"A disabled while held", onA, onA, [](Button& button) { button.SetEnabled(false); }, 0, 0},
      {"A's object hidden while held", onA, onA, [](Button& button) { button.Object().SetActive(false); }, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clicksOnA = clicksOnB = 0;
    Press(c.press);
    if (c.whileHeld) {
      c.whileHeld(*a);
    }
    Release(c.release);
    EXPECT_EQ(clicksOnA, c.clicksOnA);
    EXPECT_EQ(clicksOnB, c.clicksOnB);

    a->Object().SetActive(true);
    a->SetEnabled(true);
    a->SetInteractable(true);
  }
}

TEST_F(ButtonTest, NotInteractableButtonNeverClicks) {
  a->SetInteractable(false);
  Press({300, 300});
  Release({300, 300});
  EXPECT_EQ(clicksOnA, 0);

  a->SetInteractable(true);
  Press({300, 300});
  Release({300, 300});
  EXPECT_EQ(clicksOnA, 1);
}

TEST_F(ButtonTest, ATapWithinOneFrameClicks) {
  mouse.PressAt({300, 300});
  mouse.ReleaseAt({300, 300});
  engine.RunFrame(kFrame);
  EXPECT_EQ(clicksOnA, 1);
}

TEST_F(ButtonTest, AnElementOnTopTakesThePress) {
  SceneObject& overlay = Box(*canvas, "overlay", {300, 300}, {400, 400});
  Press({300, 300});
  Release({300, 300});
  EXPECT_EQ(clicksOnA, 0);

  overlay.GetComponent<UIImage>()->raycastTarget = false;
  Press({300, 300});
  Release({300, 300});
  EXPECT_EQ(clicksOnA, 1) << "decoration that is no raycast target lets the press through";
}

TEST_F(ButtonTest, WithoutAnEventSystemNothingIsClicked) {
  EventSystem::Current()->SetEnabled(false);
  Press({300, 300});
  Release({300, 300});
  EXPECT_EQ(clicksOnA, 0);
}

TEST_F(ButtonTest, TargetGraphicShowsPressedAndDisabledLooks) {
  const UIImage& image = *a->Object().GetComponent<UIImage>();
  auto look = [&image] { return image.StateTint(); };
  EXPECT_THAT(look(), ColorNear(Button::kNormalLook));

  Press({300, 300});
  EXPECT_THAT(look(), ColorNear(Button::kPressedLook));
  MoveHeld(kOutside);
  EXPECT_THAT(look(), ColorNear(Button::kNormalLook)) << "slid off while held";
  MoveHeld({320, 300});
  EXPECT_THAT(look(), ColorNear(Button::kPressedLook)) << "slid back on";
  Release(kOutside);
  EXPECT_THAT(look(), ColorNear(Button::kNormalLook));

  a->SetInteractable(false);
  EXPECT_THAT(look(), ColorNear(Button::kDisabledLook));
  Press({300, 300});
  EXPECT_THAT(look(), ColorNear(Button::kDisabledLook)) << "a press does not wake a disabled button";
  Release({300, 300});
}

TEST_F(ButtonTest, DisabledLookIsDrawnOverTheImagesOwnColour) {
  a->SetInteractable(false);
  DrawFrame();
  const auto fills = renderer.CallsOf(testing::CallKind::Fill);
  ASSERT_FALSE(fills.empty());
  EXPECT_THAT(fills[0].color, ColorNear(Color{0.8f * 0.55f, 0.6f * 0.55f, 0.4f * 0.55f, 0.6f}));

  // A colour animation keeps driving the image's own colour under the look.
  a->Object().GetComponent<UIImage>()->SetTint({1, 1, 1, 0.5f});
  DrawFrame();
  EXPECT_THAT(renderer.CallsOf(testing::CallKind::Fill)[0].color, ColorNear(Color{0.55f, 0.55f, 0.55f, 0.3f}));

  a->SetInteractable(true);
  DrawFrame();
  EXPECT_THAT(renderer.CallsOf(testing::CallKind::Fill)[0].color, ColorNear(Color{1, 1, 1, 0.5f}));
}

TEST_F(ButtonTest, ScriptedPlayClicksAButtonByItsName) {
  Screen::SetSize(540, 2160);
  Button* found = ui.FindButton("B");
  ASSERT_EQ(found, b);
  // B's centre sits at 700 × 300 reference units, 0.75 px each on this screen.
  EXPECT_NEAR(found->ScreenCenter().x, 525.0f, 0.01f);
  EXPECT_NEAR(found->ScreenCenter().y, 225.0f, 0.01f);

  Press(found->ScreenCenter());
  Release(found->ScreenCenter());
  EXPECT_EQ(clicksOnB, 1);

  EXPECT_EQ(ui.FindButton("A label"), nullptr) << "an object without a button";
  EXPECT_EQ(ui.FindButton("nothing"), nullptr);
  b->Object().SetActive(false);
  EXPECT_EQ(ui.FindButton("B"), nullptr) << "inactive objects are not found";
}

TEST_F(ButtonTest, AClickActionThatThrowsIsLoggedAndPlayGoesOn) {
  a->onClick.AddCall([] { throw std::runtime_error("click went wrong"); });
  Press({300, 300});
  Release({300, 300});
  EXPECT_TRUE(log.Contains(LogLevel::Exception, "click went wrong"));
  EXPECT_EQ(clicksOnA, 1) << "the action wired before the failing one ran";

  Press({300, 300});
  Release({300, 300});
  EXPECT_EQ(clicksOnA, 2);
}

}  // namespace
}  // namespace jg
