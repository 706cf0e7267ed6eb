/*
 * Checks how anchors, pivot, size, position and scale turn into a rectangle in screen pixels. The
 * canvas scale is tested on its own first, then RectLayoutTest runs its layouts on two screens of
 * different shape, with an expected rectangle for each. The parameter is only an index: the
 * constructor uses it to set the screen size and OnThisScreen to pick the matching expectation.
 * Rectangles have their origin at the bottom-left with y growing upwards.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/platform/ui/ui_fixture.h"

namespace jg {
namespace {

using testing::RectNear;

// The expected scale is the geometric mean of the two ratios, sqrt(width / 1080 × height / 1920).
// For 540x2160 that is sqrt(0.5 × 1.125) = 0.75, where an arithmetic mean would give 0.8125.
TEST(CanvasScaleTest, BlendsWidthAndHeightMatchHalfway) {
  struct Case {
    int width;
    int height;
    float scale;
  };
  const Case cases[] = {
      {1080, 1920, 1.0f},  // the reference screen
      {540, 960, 0.5f},    // same shape, half the pixels
      {2160, 3840, 2.0f},  //
      {2160, 960, 1.0f},   // twice as wide, half as tall: the two cancel out
      {540, 2160, 0.75f},  // narrow and tall: between 0.5 (width) and 1.125 (height)
      {1080, 960, std::sqrt(0.5f)},
      {0, 1920, 1.0f},  // no output yet must not give an infinite or zero scale
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
    EXPECT_NEAR(Canvas::ScaleFactorFor(c.width, c.height), c.scale, 1e-5f);
  }
}

struct Screen2D {
  int width;
  int height;
};

// The reference screen, and a narrow tall one where the canvas scale (0.75) differs from both the
// width ratio (0.5) and the height ratio (1.125), so stretched spans and reference offsets part ways.
constexpr Screen2D kReferenceScreen{1080, 1920};
// Anchored spans follow the real pixels (540 × 2160), whereas sizeDelta and position are
// multiplied by 0.75. Code that mixes up the two can pass on the reference screen, where the scale
// is 1, but not here.
constexpr Screen2D kTallScreen{540, 2160};

class RectLayoutTest : public testing::UITest, public ::testing::WithParamInterface<int> {
 protected:
  // UITest has already created the canvas when this body runs, so the layout has to work from the
  // size set here and not from the one at the canvas's creation.
  RectLayoutTest() {
    const Screen2D screen = GetParam() == 0 ? kReferenceScreen : kTallScreen;
    Screen::SetSize(screen.width, screen.height);
  }
  // Picks the expectation for the screen under test.
  static ScreenRect OnThisScreen(ScreenRect onReference, ScreenRect onTall) {
    return GetParam() == 0 ? onReference : onTall;
  }
};

// sizeDelta is added to the span between the anchors, so it is the full size for a point anchor
// and a margin for a stretched one. position moves the pivot away from its anchor point, in
// reference units.
struct Placement {
  Vector2 anchorMin;
  Vector2 anchorMax;
  Vector2 pivot;
  Vector2 sizeDelta;
  Vector2 position;
  Vector3 scale{1.0f, 1.0f, 1.0f};
};

struct LayoutCase {
  const char* name;
  Placement placement;
  ScreenRect onReference;
  ScreenRect onTall;
};

TEST_P(RectLayoutTest, PlacesElementsOnTheCanvas) {
  // Two tall-screen values traced. With margins, the width is 540 - 100 × 0.75 = 465, centred at
  // 270, so x is 37.5. For the top bar, the pivot lies 50 × 0.75 = 37.5 below 2160, at 2122.5, and
  // the bar hangs 150 down from there, so y is 1972.5.
  const LayoutCase cases[] = {
      {"stretched over the whole screen",
       {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}},
       {0, 0, 1080, 1920},
       {0, 0, 540, 2160}},
      {"stretched with margins",
       {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-100, -200}, {0, 0}},
       {50, 100, 980, 1720},
       {37.5f, 75, 465, 2010}},
      {"bottom half, offset from a corner pivot",
       {{0, 0}, {1, 0.5f}, {0, 0}, {0, 0}, {10, 20}},
       {10, 20, 1080, 960},
       {7.5f, 15, 540, 1080}},
      {"top bar stretched across",
       {{0, 1}, {1, 1}, {0.5f, 1}, {0, 200}, {0, -50}},
       {0, 1670, 1080, 200},
       {0, 1972.5f, 540, 150}},
      {"centred point anchor with offset",
       {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {100, -50}},
       {540, 860, 200, 100},
       {270, 1005, 150, 75}},
      {"top-right corner, pivot at its own corner",
       {{1, 1}, {1, 1}, {1, 1}, {300, 150}, {-20, -40}},
       {760, 1730, 300, 150},
       {300, 2017.5f, 225, 112.5f}},
      {"pivot at the bottom-left",
       {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {0, 0}},
       {540, 960, 200, 100},
       {270, 1080, 150, 75}},
      {"scaled about a centre pivot",
       {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0}, {0.5f, 0.5f, 1}},
       {490, 935, 100, 50},
       {232.5f, 1061.25f, 75, 37.5f}},
      {"scaled unevenly about a corner pivot",
       {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {0, 0}, {0.5f, 2, 1}},
       {540, 960, 100, 200},
       {270, 1080, 75, 150}},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Elements of earlier cases stay on the canvas, so the expectations also require that siblings
    // leave each other's layout alone.
    SceneObject& object = canvas->CreateChild(c.name);
    RectTransform& rect = object.AddComponent<RectTransform>();
    rect.SetAnchors(c.placement.anchorMin, c.placement.anchorMax);
    rect.pivot = c.placement.pivot;
    rect.sizeDelta = c.placement.sizeDelta;
    // Sets the position through the object, not the RectTransform, so the layout has to read the
    // object's transform.
    object.SetLocalPosition(Vector3(c.placement.position));
    object.SetLocalScale(c.placement.scale);
    EXPECT_THAT(rect.ScreenRect(), RectNear(OnThisScreen(c.onReference, c.onTall)));
  }
}

TEST_P(RectLayoutTest, NestedElementsLayOutInsideTheirScaledParent) {
  SceneObject& panel = canvas->CreateChild("panel");
  RectTransform& panelRect = panel.AddComponent<RectTransform>();
  panelRect.sizeDelta = {400, 400};
  panel.SetLocalScale({0.5f, 0.5f, 1.0f});

  SceneObject& inset = panel.CreateChild("inset");
  RectTransform& insetRect = inset.AddComponent<RectTransform>();
  insetRect.StretchToParent();
  // Negative values shrink a stretched element: 400 - 40 = 360 panel units, which the panel's half
  // scale turns into 180 pixels on the reference screen, 10 in from each side.
  insetRect.sizeDelta = {-40, -40};

  SceneObject& badge = inset.CreateChild("badge");
  RectTransform& badgeRect = badge.AddComponent<RectTransform>();
  badgeRect.SetAnchors({0, 1}, {0, 1});
  badgeRect.pivot = {0, 1};
  badgeRect.sizeDelta = {100, 50};
  // Anchor and pivot are both the top-left corner, so the offset points right and down into the
  // inset.
  badgeRect.SetAnchoredPosition({10, -10});

  // The panel's half scale shrinks everything inside it, reference offsets included.
  EXPECT_THAT(panelRect.ScreenRect(), RectNear(OnThisScreen({440, 860, 200, 200}, {195, 1005, 150, 150})));
  EXPECT_THAT(insetRect.ScreenRect(), RectNear(OnThisScreen({450, 870, 180, 180}, {202.5f, 1012.5f, 135, 135})));
  // On the reference screen the inset's top edge is 870 + 180 = 1050. The offset takes 10 × 0.5 =
  // 5 and the height 50 × 0.5 = 25, which leaves y at 1020. On the tall screen the factor is 0.75
  // × 0.5 = 0.375.
  EXPECT_THAT(badgeRect.ScreenRect(), RectNear(OnThisScreen({455, 1020, 50, 25}, {206.25f, 1125, 37.5f, 18.75f})));
}

TEST_P(RectLayoutTest, MovingTheObjectMovesTheElement) {
  SceneObject& object = canvas->CreateChild("mover");
  RectTransform& rect = object.AddComponent<RectTransform>();
  rect.sizeDelta = {200, 100};
  const ScreenRect before = rect.ScreenRect();

  // An animator writes the local position; the element follows in reference units.
  object.SetLocalPosition({40, 80, 0});
  // 1 on the reference screen and 0.75 on the tall one, where the element therefore moves 30 and
  // 60 pixels.
  const float unit = Canvas::ScaleFactorFor(Screen::Width(), Screen::Height());
  EXPECT_THAT(rect.ScreenRect(),
              RectNear(ScreenRect{before.x + 40 * unit, before.y + 80 * unit, before.width, before.height}));
  // The anchored position stays in reference units and is the same on both screens.
  EXPECT_EQ(rect.AnchoredPosition(), (Vector2{40, 80}));
}

INSTANTIATE_TEST_SUITE_P(Screens, RectLayoutTest, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                           // Replaces the plain index in the test names. GoogleTest accepts only
                           // letters, digits and underscores here, and the names must be unique.
                           return info.param == 0 ? std::string("Reference1080x1920") : std::string("Tall540x2160");
                         });

}  // namespace
}  // namespace jg
