/*
 * Checks how SDL events become the state that game code reads. Helpers build single events, and
 * the fixture runs them through the translator in frames, so a test can follow a finger or button
 * from one frame to the next. SDL counts from the top left, in window points for the mouse and in
 * fractions of the window for fingers; the results are pixels from the bottom left of the picture.
 * Other tests check the picture's rectangle by itself.
 */
#include "platform/input/sdl_event_translator.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/platform/input/input_probe.h"

namespace jg {
namespace {

using Touches = std::vector<Touch>;

SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
  // SDL_Event is a union whose members all begin with the type, so setting it through the button
  // member also sets the type of the event as a whole. The braces clear the other fields.
  SDL_Event event{};
  event.button.type = type;
  event.button.which = which;
  event.button.button = button;
  event.button.x = x;
  event.button.y = y;
  return event;
}

SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
  SDL_Event event{};
  event.motion.type = SDL_MOUSEMOTION;
  event.motion.which = which;
  event.motion.x = x;
  event.motion.y = y;
  return event;
}

// The position is a fraction of the window, from 0 to 1, with y growing downwards. The default
// device is an ordinary one, not the id SDL uses for touches made from the mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 7) {
  SDL_Event event{};
  event.tfinger.type = type;
  event.tfinger.touchId = device;
  event.tfinger.fingerId = finger;
  event.tfinger.x = x;
  event.tfinger.y = y;
  return event;
}

// A high-DPI window: 540 x 960 points drawn as 1080 x 1920 pixels.
class SdlEventTranslatorTest : public ::testing::Test {
 protected:
  // One frame of events, as the SDL source runs it.
  const InputState& Frame(const std::vector<SDL_Event>& events) {
    // The order matters: both sides begin the frame before an event is applied, and FinishFrame
    // comes last, even without events, since a resting finger must still be listed. The returned
    // reference is to the fixture's own state, so the next call changes what it shows.
    state.BeginFrame();
    translator.BeginFrame();
    for (const SDL_Event& event : events) {
      translator.Apply(event, state);
    }
    translator.FinishFrame(state);
    return state;
  }

  SdlEventTranslator translator{SdlViewport{540, 960, 1080, 1920, {}}};
  InputState state;
};

// With two pixels per point, (100, 60) gives x = 200 and y = 1920 - 120 = 1800. A button press
// must move the pointer just as a motion does.
TEST_F(SdlEventTranslatorTest, MousePositionFlipsYAndScalesToPixels) {
  struct Case {
    int x, y;
    Vector2 pixels;
  };
  for (const Case& c : {Case{0, 0, {0, 1920}}, Case{540, 960, {1080, 0}}, Case{100, 60, {200, 1800}}}) {
    EXPECT_EQ(Frame({MouseMotion(c.x, c.y)}).mousePosition, c.pixels) << c.x << ", " << c.y;
    EXPECT_EQ(Frame({MouseButton(SDL_MOUSEBUTTONDOWN, c.x, c.y)}).mousePosition, c.pixels) << c.x << ", " << c.y;
  }
}

TEST(LetterboxTest, LargestRectangleOfTheAspectCentredInTheArea) {
  const struct {
    int width, height;
    PixelRect picture;
  } cases[] = {
      {1080, 1920, {0, 0, 1080, 1920}},  // already 9:16
      {1366, 768, {467, 0, 432, 768}},   // a landscape desktop: bars left and right
      {1280, 720, {437, 0, 405, 720}},
      {800, 2000, {0, 289, 800, 1422}},  // taller than 9:16: bars above and below
      {0, 0, {0, 0, 1, 1}},              // a minimised window: never an empty picture
      {16384, 16384, {3584, 0, 9216, 16384}},
  };
  for (const auto& c : cases) {
    // For 1366 x 768 the height sets the size: 768 * 9 / 16 = 432 wide, with (1366 - 432) / 2 =
    // 467 on the left. For 800 x 2000 the width does: 800 * 16 / 9 is cut to 1422. Halves are cut
    // too, so 1280 x 720 starts at 437 and not at 437.5.
    EXPECT_EQ(Letterbox(c.width, c.height, 9, 16), c.picture) << c.width << "x" << c.height;
  }
}

TEST_F(SdlEventTranslatorTest, PointsInALetterboxedWindowCountFromThePicturesBottomLeft) {
  // A 1366 x 768 window of points on a display of 2 pixels per point, the picture 864 x 1536 at 934, 0.
  const SdlViewport viewport{1366, 768, 2732, 1536, Letterbox(2732, 1536, 9, 16)};
  ASSERT_EQ(viewport.Picture(), (PixelRect{934, 0, 864, 1536}));
  translator.SetViewport(viewport);
  struct Case {
    float x, y;
    Vector2 pixels;
  };
  // Point 467 is pixel 934, where the picture starts, so x is 0. Point 100 is pixel 200 and gives
  // 200 - 934 = -734: places on the bars are not clamped to the picture. The same points given as
  // fractions must agree, so that mouse and touch match.
  for (const Case& c :
       {Case{467, 768, {0, 0}}, Case{899, 0, {864, 1536}}, Case{683, 384, {432, 768}}, Case{100, 384, {-734, 768}}}) {
    EXPECT_EQ(Frame({MouseMotion(static_cast<int>(c.x), static_cast<int>(c.y))}).mousePosition, c.pixels)
        << c.x << ", " << c.y;
    EXPECT_EQ(viewport.FromNormalised(c.x / 1366.0f, c.y / 768.0f), c.pixels) << "touch at " << c.x << ", " << c.y;
  }
}

TEST_F(SdlEventTranslatorTest, LeftButtonGivesPressHoldAndReleaseEdges) {
  const auto mouse = [](const InputState& s) {
    return MouseSeen{s.mousePressedThisFrame, s.mouseHeld, s.mouseReleasedThisFrame, s.mousePosition};
  };
  EXPECT_EQ(mouse(Frame({MouseButton(SDL_MOUSEBUTTONDOWN, 10, 960)})), (MouseSeen{true, true, false, {20, 0}}));
  EXPECT_EQ(mouse(Frame({})), (MouseSeen{false, true, false, {20, 0}}));
  EXPECT_EQ(mouse(Frame({MouseButton(SDL_MOUSEBUTTONDOWN, 10, 960, 0, SDL_BUTTON_RIGHT)})),
            (MouseSeen{false, true, false, {20, 0}}))
      << "only the left button is the primary button";
  EXPECT_EQ(mouse(Frame({MouseButton(SDL_MOUSEBUTTONUP, 20, 960)})), (MouseSeen{false, false, true, {40, 0}}));
  EXPECT_EQ(mouse(Frame({MouseButton(SDL_MOUSEBUTTONUP, 20, 960)})), (MouseSeen{false, false, false, {40, 0}}))
      << "no release edge without a press";
  EXPECT_EQ(mouse(Frame({MouseButton(SDL_MOUSEBUTTONDOWN, 0, 960), MouseButton(SDL_MOUSEBUTTONUP, 0, 960)})),
            (MouseSeen{true, false, true, {0, 0}}))
      << "a click within one frame shows both edges";
}

// SDL can report one contact both as a finger and as a mouse, and marks the made-up one with a
// special id. Taking both would count the contact twice.
TEST_F(SdlEventTranslatorTest, MouseMadeUpFromTouchesAndTouchesMadeUpFromTheMouseAreIgnored) {
  const InputState& seen =
      Frame({MouseButton(SDL_MOUSEBUTTONDOWN, 100, 100, SDL_TOUCH_MOUSEID), MouseMotion(200, 200, SDL_TOUCH_MOUSEID),
             Finger(SDL_FINGERDOWN, 0, 0.5f, 0.5f, SDL_MOUSE_TOUCHID)});
  EXPECT_FALSE(seen.mousePressedThisFrame);
  EXPECT_FALSE(seen.mouseHeld);
  EXPECT_EQ(seen.mousePosition, (Vector2{0, 0}));
  EXPECT_TRUE(seen.touches.empty());
}

TEST_F(SdlEventTranslatorTest, FingerWithoutEventsThisFrameIsStationary) {
  // The fraction (0.25, 0.75) gives x = 0.25 * 1080 = 270 and y = (1 - 0.75) * 1920 = 480.
  EXPECT_EQ(Frame({Finger(SDL_FINGERDOWN, 42, 0.25f, 0.75f)}).touches, (Touches{{0, {270, 480}, TouchPhase::Began}}));
  EXPECT_EQ(Frame({}).touches, (Touches{{0, {270, 480}, TouchPhase::Stationary}}));
  // Two motions in one frame give one touch, at the later position.
  EXPECT_EQ(Frame({Finger(SDL_FINGERMOTION, 42, 0.5f, 0.5f), Finger(SDL_FINGERMOTION, 42, 0.5f, 0.25f)}).touches,
            (Touches{{0, {540, 1440}, TouchPhase::Moved}}));
  EXPECT_EQ(Frame({}).touches, (Touches{{0, {540, 1440}, TouchPhase::Stationary}}));
  EXPECT_EQ(Frame({Finger(SDL_FINGERUP, 42, 0.5f, 0.25f)}).touches, (Touches{{0, {540, 1440}, TouchPhase::Ended}}));
  EXPECT_EQ(Frame({}).touches, Touches{});
  EXPECT_EQ(Frame({Finger(SDL_FINGERMOTION, 42, 0.1f, 0.1f)}).touches, Touches{}) << "a lifted finger stays gone";
}

// A touch has one phase per frame, so the lift is held back until the next frame; otherwise game
// code would miss the start of the tap.
TEST_F(SdlEventTranslatorTest, TapWithinOneFrameShowsBeganThenEnded) {
  EXPECT_EQ(Frame({Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f), Finger(SDL_FINGERUP, 5, 0.5f, 0.5f)}).touches,
            (Touches{{0, {540, 960}, TouchPhase::Began}}));
  EXPECT_EQ(Frame({}).touches, (Touches{{0, {540, 960}, TouchPhase::Ended}}));
  EXPECT_EQ(Frame({}).touches, Touches{});
}

// The large SDL ids map to the lowest free small ones. Id 0 is still listed as ended in the second
// frame, so finger 1003 gets 2; one frame later 0 is free and goes to 1004. The list keeps the
// order of landing, which puts the reused 0 last.
TEST_F(SdlEventTranslatorTest, FingerIdsAreSmallAndReusedOnlyAfterTheEndWasSeen) {
  Frame({Finger(SDL_FINGERDOWN, 1001, 0.0f, 1.0f), Finger(SDL_FINGERDOWN, 1002, 1.0f, 1.0f)});
  EXPECT_EQ(
      Frame({Finger(SDL_FINGERUP, 1001, 0.0f, 1.0f), Finger(SDL_FINGERDOWN, 1003, 0.5f, 1.0f)}).touches,
      (Touches{
          {0, {0, 0}, TouchPhase::Ended}, {1, {1080, 0}, TouchPhase::Stationary}, {2, {540, 0}, TouchPhase::Began}}));
  EXPECT_EQ(Frame({Finger(SDL_FINGERDOWN, 1004, 1.0f, 0.0f)}).touches, (Touches{{1, {1080, 0}, TouchPhase::Stationary},
                                                                                {2, {540, 0}, TouchPhase::Stationary},
                                                                                {0, {1080, 1920}, TouchPhase::Began}}));
}

TEST_F(SdlEventTranslatorTest, CancelAllEndsFingersAndReleasesTheMouse) {
  Frame({Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), MouseButton(SDL_MOUSEBUTTONDOWN, 0, 0)});
  // The frame is written out by hand because CancelAll has to fall between the events and
  // FinishFrame. The older finger is canceled at once, while the one that landed in this frame
  // must first be seen as began.
  state.BeginFrame();
  translator.BeginFrame();
  translator.Apply(Finger(SDL_FINGERDOWN, 2, 0.0f, 0.0f), state);
  translator.CancelAll(state);
  translator.FinishFrame(state);
  EXPECT_EQ(state.touches, (Touches{{0, {540, 960}, TouchPhase::Canceled}, {1, {0, 1920}, TouchPhase::Began}}));
  EXPECT_TRUE(state.mouseReleasedThisFrame);
  EXPECT_FALSE(state.mouseHeld);
  EXPECT_EQ(Frame({}).touches, (Touches{{1, {0, 1920}, TouchPhase::Canceled}}))
      << "a finger that just landed is canceled next frame";
  EXPECT_EQ(Frame({}).touches, Touches{});
}

}  // namespace
}  // namespace jg
