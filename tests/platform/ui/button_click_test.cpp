/*
 * Drives buttons with a simulated mouse and finger and checks which clicks arrive, how a button
 * looks and which buttons a script can find. The fixture puts two buttons on a canvas, each
 * raising its own counter when clicked. A press goes to the event system, which finds the element
 * on top and remembers the button held; the release then decides whether the click list runs.
 * Tests that go through a table share the same two buttons, so each case has to leave them as it
 * found them.
 */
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
    // A covers 200..400 × 250..350 and B 600..800 × 250..350, so the points used in the tests fall
    // clearly on one of them or on neither.
    a = &MakeButton("A", {300, 300}, clicksOnA);
    b = &MakeButton("B", {700, 300}, clicksOnB);
    // A label on A's left half (210..290 × 270..330) that catches the hit before A does.
    Place(a->Object(), "A label", {50, 50}, {80, 60}).AddComponent<UIText>("Play");
  }

  Button& MakeButton(const std::string& name, Vector2 center, int& clicks) {
    SceneObject& object = Box(*canvas, name, center, {200, 100}, kBaseColor);
    Button& button = object.AddComponent<Button>();
    // The stored call refers to the caller's counter and does not copy it, so the counter has to
    // live as long as clicks can arrive.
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
  // Right of the label, which ends at 290, so this point hits A itself. The next one hits the
  // label, and the press has to find its way to the button above it in the hierarchy.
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
    // Cases without an action hold an empty function, and calling that would throw.
    if (c.whileHeld) {
      c.whileHeld(*a);
    }
    Release(c.release);
    EXPECT_EQ(clicksOnA, c.clicksOnA);
    EXPECT_EQ(clicksOnB, c.clicksOnB);

    // Turns all three switches back on, whichever of them the case used, so the next case starts
    // with a working A.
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

  // The refusal must not stick: the same button clicks again as soon as it is interactable.
  a->SetInteractable(true);
  Press({300, 300});
  Release({300, 300});
  EXPECT_EQ(clicksOnA, 1);
}

TEST_F(ButtonTest, ATapWithinOneFrameClicks) {
  // Both events are waiting when the single frame runs. Reading only whether the button is down at
  // that moment would miss the tap.
  mouse.PressAt({300, 300});
  mouse.ReleaseAt({300, 300});
  engine.RunFrame(kFrame);
  EXPECT_EQ(clicksOnA, 1);
}

TEST_F(ButtonTest, AnElementOnTopTakesThePress) {
  // Added to the canvas after A and spanning 100..500 both ways, so it lies over all of A. It has
  // no button of its own, yet it still takes the press.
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
  // Reads the tint anew at each call. It is kept apart from the image's own colour, which the
  // looks do not change.
  auto look = [&image] { return image.StateTint(); };
  EXPECT_THAT(look(), ColorNear(Button::kNormalLook));

  Press({300, 300});
  EXPECT_THAT(look(), ColorNear(Button::kPressedLook));
  // The mouse is still down, so A stays the pressed button and only loses the look until the
  // pointer returns.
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
  // The look multiplies the image's colour channel by channel: red is 0.8 × 0.55 = 0.44, and alpha
  // is 1 × 0.6. With the half-transparent tint set below, alpha becomes 0.5 × 0.6 = 0.3.
  EXPECT_THAT(fills[0].color, ColorNear(Color{0.8f * 0.55f, 0.6f * 0.55f, 0.4f * 0.55f, 0.6f}));

  // A colour animation keeps driving the image's own colour under the look.
  a->Object().GetComponent<UIImage>()->SetTint({1, 1, 1, 0.5f});
  DrawFrame();
  EXPECT_THAT(renderer.CallsOf(testing::CallKind::Fill)[0].color, ColorNear(Color{0.55f, 0.55f, 0.55f, 0.3f}));

  // With the look gone, the tint set in the meantime must appear, not the colour the button
  // started with.
  a->SetInteractable(true);
  DrawFrame();
  EXPECT_THAT(renderer.CallsOf(testing::CallKind::Fill)[0].color, ColorNear(Color{1, 1, 1, 0.5f}));
}

TEST_F(ButtonTest, ScriptedPlayClicksAButtonByItsName) {
  // On this screen a reference unit is not one pixel, so mixing up the two would give wrong
  // numbers below.
  Screen::SetSize(540, 2160);
  Button* found = ui.FindButton("B");
  ASSERT_EQ(found, b);
  // B's centre sits at 700 × 300 reference units, 0.75 px each on this screen.
  EXPECT_NEAR(found->ScreenCenter().x, 525.0f, 0.01f);
  EXPECT_NEAR(found->ScreenCenter().y, 225.0f, 0.01f);

  // ScreenCenter is in screen pixels, as a press is, so a script can pass it on unchanged.
  Press(found->ScreenCenter());
  Release(found->ScreenCenter());
  EXPECT_EQ(clicksOnB, 1);

  EXPECT_EQ(ui.FindButton("A label"), nullptr) << "an object without a button";
  EXPECT_EQ(ui.FindButton("nothing"), nullptr);
  b->Object().SetActive(false);
  EXPECT_EQ(ui.FindButton("B"), nullptr) << "inactive objects are not found";
}

TEST_F(ButtonTest, AClickActionThatThrowsIsLoggedAndPlayGoesOn) {
  // Added after the fixture's counting action, so the counter has already gone up when this one
  // throws.
  a->onClick.AddCall([] { throw std::runtime_error("click went wrong"); });
  Press({300, 300});
  Release({300, 300});
  EXPECT_TRUE(log.Contains(LogLevel::Exception, "click went wrong"));
  EXPECT_EQ(clicksOnA, 1) << "the action wired before the failing one ran";

  // A second click shows that the exception left neither the button nor the event system stuck in
  // the press.
  Press({300, 300});
  Release({300, 300});
  EXPECT_EQ(clicksOnA, 2);
}

TEST_F(ButtonTest, ThePrimaryTouchPressesButtonsAsTheMouseDoes) {
  const Vector2 onA{330, 300};
  const Vector2 onB{700, 300};
  struct Step {
    Vector2 at;
    TouchPhase phase;
  };
  const struct {
    const char* name;
    std::vector<Step> steps;
    int clicksOnA;
    int clicksOnB;
  } cases[] = {
      {"tap on A", {{onA, TouchPhase::Began}, {onA, TouchPhase::Ended}}, 1, 0},
      {"rest, then lift on A",
       {{onA, TouchPhase::Began}, {onA, TouchPhase::Stationary}, {onA, TouchPhase::Ended}},
       1,
       0},
      {"slide from A to B", {{onA, TouchPhase::Began}, {onB, TouchPhase::Moved}, {onB, TouchPhase::Ended}}, 0, 0},
      {"slide off A and back",
       {{onA, TouchPhase::Began}, {kOutside, TouchPhase::Moved}, {onA, TouchPhase::Ended}},
       1,
       0},
      {"canceled on A", {{onA, TouchPhase::Began}, {onA, TouchPhase::Canceled}}, 0, 0},
      {"began outside, ended on B", {{kOutside, TouchPhase::Began}, {onB, TouchPhase::Ended}}, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    clicksOnA = clicksOnB = 0;
    for (const Step& step : c.steps) {
      Finger(step.at, step.phase);
      if (step.phase == TouchPhase::Began) {
        // A case here begins either on A or outside, so comparing with onA is enough. One that
        // begins on B would need another condition.
        EXPECT_EQ(EventSystem::Current()->PressedButton() != nullptr, step.at == onA) << "held down under the finger";
      }
    }
    EXPECT_EQ(clicksOnA, c.clicksOnA);
    EXPECT_EQ(clicksOnB, c.clicksOnB);
    // Lifting and cancelling both let go of the button, and so does an end far from where the
    // touch began. A press left over would leak into the next case.
    EXPECT_EQ(EventSystem::Current()->PressedButton(), nullptr);
  }
}

TEST_F(ButtonTest, WhileAFingerIsDownTheMouseIsNotRead) {
  Finger({330, 300}, TouchPhase::Began);
  mouse.ReleaseAt({700, 300});  // a stray release elsewhere must not settle the finger's press
  // The finger reports in the same frame as the stray release, so the event system has both in
  // front of it and must follow the touch.
  mouse.TouchAt({330, 300}, TouchPhase::Moved);
  engine.RunFrame(kFrame);
  EXPECT_EQ(clicksOnB, 0);
  Finger({330, 300}, TouchPhase::Ended);
  EXPECT_EQ(clicksOnA, 1);
}

TEST_F(ButtonTest, ScriptedClicksFindOnlyButtonsAPlayerCouldPress) {
  const Result<Button*> clickable = ui.FindClickableButton("B");
  ASSERT_TRUE(clickable.Ok()) << clickable.Error();
  EXPECT_EQ(*clickable, b);

  // Each case makes one change, expects the refusal word for word and then undoes the change. The
  // texts matter because they tell a script's writer why a click was refused.
  const struct {
    const char* name;
    const char* button;
    std::function<void()> change;
    std::function<void()> undo;
    const char* refusal;
  } cases[] = {
      {"absent", "nothing", [] {}, [] {}, "no active button named 'nothing'"},
      {"inactive", "B", [this] { b->Object().SetActive(false); }, [this] { b->Object().SetActive(true); },
       "no active button named 'B'"},
      {"disabled", "B", [this] { b->SetEnabled(false); }, [this] { b->SetEnabled(true); }, "'B' is disabled"},
      {"not interactable", "B", [this] { b->SetInteractable(false); }, [this] { b->SetInteractable(true); },
       "'B' is not interactable"},
      {"slid off screen", "B",
       [this] {
         // At -400 the 100-unit-high button spans -450 to -350, wholly off the screen.
         b->GetComponent<RectTransform>()->SetAnchoredPosition({700, -400});
       },
       [this] {
         b->GetComponent<RectTransform>()->SetAnchoredPosition({700, 300});
       },
       "'B' is off screen"},
      {"covered", "B",
       [this] {
         // Comes after B on the canvas and so lies over it. The undo only deactivates the box,
         // looking it up by name because no reference is kept.
         Box(*canvas, "Cover", {700, 300}, {400, 400});
       },
       [this] { engine.Find("Cover")->SetActive(false); }, "'B' is hidden or covered at its centre"},
      {"picture hidden", "B", [this] { b->GetComponent<UIImage>()->SetEnabled(false); },
       [this] { b->GetComponent<UIImage>()->SetEnabled(true); }, "'B' is hidden or covered at its centre"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.change();
    const Result<Button*> refused = ui.FindClickableButton(c.button);
    EXPECT_FALSE(refused.Ok());
    EXPECT_EQ(refused.Error(), c.refusal);
    c.undo();
    // B must be found again after the undo, or a leftover change would make the following cases
    // fail for the wrong reason.
    const Result<Button*> again = ui.FindClickableButton("B");
    EXPECT_TRUE(again.Ok() && *again == b) << again.Error();
  }
}

// The public pointer functions may be driven between frames; a click that asks for a scene load
// still finishes on the button and its click list before the scene goes.
TEST_F(ButtonTest, AClickBetweenFramesLoadsItsSceneAtTheNextFrameEnd) {
  engine.RegisterScene("Next", [](Scene&) {});
  const std::string before = engine.ActiveScene().Name();
  bool laterActionSawTheButton = false;
  a->onClick.AddCall([this] { engine.LoadScene("Next"); });
  // Runs after the action that asks for the scene and reads the button, so A still has to exist at
  // this point.
  a->onClick.AddCall([&] { laterActionSawTheButton = a->Interactable(); });
  EventSystem& events = *EventSystem::Current();
  const Vector2 onA{330, 300};
  // Called directly, with no frame in between, so the click runs right here, outside the engine's
  // frame.
  events.PointerDown(onA);
  events.PointerUp(onA);
  EXPECT_EQ(clicksOnA, 1);
  EXPECT_TRUE(laterActionSawTheButton);
  EXPECT_EQ(engine.ActiveScene().Name(), before);
  // The waiting load is carried out in this frame. The fixture's buttons belong to the scene that
  // goes, so do not use them after this line.
  engine.RunFrame(kFrame);
  EXPECT_EQ(engine.ActiveScene().Name(), "Next");
}

}  // namespace
}  // namespace jg
