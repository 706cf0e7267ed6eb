/*
 * Checks a sky that hangs under the camera and follows it: its tint darkens with height, it fills
 * the view at several screen shapes and zooms, and its stars fade in and twinkle. The tint and
 * star visibility curves are static functions, so some checks call them directly, without an
 * engine. The other tests share a fixture that builds a render system, a camera and the backdrop.
 * They move the camera with RiseTo, which also runs one frame, so what they read afterwards is the
 * state the backdrop took in that frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "app/content/sky_backdrop.h"
#include "platform/core/screen.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "tests/support/engine_fixture.h"

// app_tests takes its counting allocator from this file.
#include "tests/support/allocation_counter.h"

namespace jg {
namespace {

// The weights sum to 1, so white gives 1 and black gives 0. Alpha plays no part.
float Brightness(Color color) { return 0.3f * color.r + 0.59f * color.g + 0.11f * color.b; }

// Shared edges count as covered, so a sky exactly as large as the view passes.
bool Covers(const WorldRect& outer, const WorldRect& inner) {
  return outer.minX <= inner.minX && outer.minY <= inner.minY && outer.maxX >= inner.maxX && outer.maxY >= inner.maxY;
}

class SkyBackdropTest : public testing::EngineTest {
 protected:
  // The member initializers below run before this body, so the camera already exists here.
  SkyBackdropTest() {
    cameraObject.SetTag(Camera::kMainCameraTag);
    camera.orthographicSize = 4.5f;
  }

  // The frame is part of the move: without it the sky and stars would still show the previous
  // height. The small sideways offset keeps the camera off the world's centre line.
  void RiseTo(float height) {
    cameraObject.SetPosition({0.3f, height, 0.0f});
    RunFrames(1);
  }

  // Before the camera, which registers with it when enabled.
  RenderSystem& renderSystem = engine.AddSystem<RenderSystem>();
  // Members are initialized in the order they are declared, and each of these lines uses the one
  // before it, so they cannot be reordered.
  SceneObject& cameraObject = engine.CreateObject("Main Camera");
  Camera& camera = cameraObject.AddComponent<Camera>();
  SkyBackdrop& backdrop = cameraObject.CreateChild("Sky Backdrop").AddComponent<SkyBackdrop>();
};

TEST(SkyBackdropTintTest, DayOnTheGroundDarkeningSmoothlyToNight) {
  const Color day = SkyBackdrop::TintAt(0.0f);
  const Color night = SkyBackdrop::TintAt(SkyBackdrop::kNightHeight);
  EXPECT_GT(Brightness(day), 0.95f) << "the day sky keeps its light blue, near white below";
  // Exact equality: below the ground the tint is clamped to the day colour, and far above the
  // night height it stays at the night colour.
  EXPECT_EQ(SkyBackdrop::TintAt(-40.0f), day);
  EXPECT_LT(Brightness(night), 0.2f);
  EXPECT_GT(night.b, night.r) << "violet-navy, not grey";
  EXPECT_GT(night.r, night.g);
  EXPECT_EQ(SkyBackdrop::TintAt(9000.0f), night);

  float previous = Brightness(day);
  // Brightness falls from above 0.95 to below 0.2, a drop of more than 0.75. With less than 0.02
  // allowed per 10 units of height, that takes at least 38 steps.
  for (float height = 10.0f; height <= SkyBackdrop::kNightHeight; height += 10.0f) {
    const float brightness = Brightness(SkyBackdrop::TintAt(height));
    // The tiny tolerance absorbs float rounding where the tint stays level.
    EXPECT_LE(brightness, previous + 1e-6f) << "at " << height;
    EXPECT_LT(previous - brightness, 0.02f) << "a visible jump at " << height;
    previous = brightness;
  }
}

// The last case comes back down to the ground, so a sky that could only darken would fail.
TEST_F(SkyBackdropTest, TintsTheSkyByTheCameraHeight) {
  const struct {
    float height;
    Color tint;
  } cases[] = {
      {0.0f, SkyBackdrop::TintAt(0.0f)}, {2000.0f, SkyBackdrop::TintAt(2000.0f)}, {0.0f, SkyBackdrop::TintAt(0.0f)}};
  for (const auto& c : cases) {
    RiseTo(c.height);
    ASSERT_NE(backdrop.Sky(), nullptr);
    EXPECT_EQ(backdrop.Sky()->color, c.tint) << "at " << c.height;
  }
  // Without this, a tint that ignored height would pass the whole loop above.
  EXPECT_NE(SkyBackdrop::TintAt(0.0f), SkyBackdrop::TintAt(2000.0f));
  EXPECT_EQ(backdrop.Sky()->sortingOrder, SkyBackdrop::kSkySortingOrder);
}

TEST_F(SkyBackdropTest, CoversTheViewWithStarsInsideIt) {
  const struct {
    int screenWidth;
    int screenHeight;
    float orthographicSize;
    float height;
  } cases[] = {
      {1080, 1920, 4.5f, 0.0f}, {1080, 1920, 6.0f, 3500.0f}, {1440, 1440, 3.0f, 120.0f}, {720, 1600, 5.0f, -2.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.screenWidth << "x" << c.screenHeight << " size " << c.orthographicSize);
    // Screen size and zoom have to be set before RiseTo, whose frame is the one that fits the sky
    // and stars to them.
    Screen::SetSize(c.screenWidth, c.screenHeight);
    camera.orthographicSize = c.orthographicSize;
    RiseTo(c.height);
    const WorldRect view = camera.VisibleArea();
    EXPECT_TRUE(Covers(backdrop.Sky()->WorldBounds(), view));
    // An assertion, because with no stars the loop below would pass without checking anything.
    ASSERT_EQ(backdrop.StarCount(), static_cast<std::size_t>(SkyBackdrop::kStarCount));
    for (std::size_t i = 0; i < backdrop.StarCount(); ++i) {
      const Vector2 star = backdrop.StarAt(i)->Object().Position().XY();
      // Tests the star's centre, not its whole sprite, and a centre exactly on the edge fails.
      EXPECT_TRUE(view.minX < star.x && star.x < view.maxX && view.minY < star.y && star.y < view.maxY) << "star " << i;
      EXPECT_GT(backdrop.StarAt(i)->sortingOrder, SkyBackdrop::kSkySortingOrder) << "drawn over the sky";
    }
  }
}

TEST_F(SkyBackdropTest, StarsFadeInWithHeightAndTwinkle) {
  const auto alphas = [this] {
    std::vector<float> all;
    for (std::size_t i = 0; i < backdrop.StarCount(); ++i) all.push_back(backdrop.StarAt(i)->color.a);
    return all;
  };
  RiseTo(SkyBackdrop::kStarsAppearHeight);
  for (const float alpha : alphas()) EXPECT_EQ(alpha, 0.0f) << "hidden low down";

  // Well above the full height and with the camera then left still, so a change over the next 30
  // frames comes from the twinkle and not from the fade.
  RiseTo(SkyBackdrop::kStarsFullHeight + 500.0f);
  const std::vector<float> before = alphas();
  RunFrames(30);
  const std::vector<float> after = alphas();
  int changed = 0;
  for (std::size_t i = 0; i < after.size(); ++i) {
    EXPECT_GT(after[i], 0.2f) << "star " << i;
    EXPECT_LE(after[i], 1.0f) << "star " << i;
    EXPECT_LT(std::abs(after[i] - before[i]), 0.6f) << "a gentle wobble, not a blink";
    // Counted over all the stars because a single one may happen to be back at its old alpha after
    // 30 frames.
    changed += after[i] != before[i] ? 1 : 0;
  }
  EXPECT_GT(changed, 0) << "the stars twinkle";
  EXPECT_GT(SkyBackdrop::StarVisibilityAt(500.0f), 0.0f);
  EXPECT_LT(SkyBackdrop::StarVisibilityAt(500.0f), 1.0f);
}

TEST_F(SkyBackdropTest, FramesAllocateNothingWhileClimbingAndZooming) {
  // The first frames run before counting starts, so one-time setup is not charged to the climb.
  RiseTo(2500.0f);
  RunFrames(3);
  long counted = 0;
  {
    // The count is read while this object is alive and checked after the block, which keeps the
    // test macro's own work out of it.
    const testing::AllocationCount allocations;
    for (int frame = 0; frame < 20; ++frame) {
      // The zoom jumps at frame 10, halfway through a climb from 2500 to 2728, so refitting to a
      // new view size is counted too.
      camera.orthographicSize = frame < 10 ? 4.5f : 5.5f;
      RiseTo(2500.0f + 12.0f * static_cast<float>(frame));
    }
    counted = allocations.Counted();
  }
  EXPECT_EQ(counted, 0);
}

}  // namespace
}  // namespace jg
