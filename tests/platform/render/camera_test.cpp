/*
 * Checks the orthographic camera's mapping between screen pixels and world points, and how
 * Camera::Main picks a camera. The orthographic size is half the view's height; the width follows
 * from the aspect of the screen or, if set, of the target texture. ScopedScreenSize fixes the
 * screen where the expected numbers depend on it.
 */
#include <gtest/gtest.h>

#include "tests/platform/render/render_fixture.h"

namespace jg {
namespace {

class CameraTest : public testing::RenderTest {
 protected:
  Camera& MakeCamera(Vector3 position, float orthographicSize, const std::string& tag = "MainCamera") {
    return *AddCamera(position, orthographicSize, tag).GetComponent<Camera>();
  }
};

TEST_F(CameraTest, ScreenCornersMapToTheEdgesOfTheView) {
  const testing::ScopedScreenSize phone(1080, 1920);
  const Camera& camera = MakeCamera({}, 5.0f);

  const Vector3 topRight = camera.ScreenToWorldPoint({1080.0f, 1920.0f, 0.0f});
  // Half the width is 5 * 1080 / 1920 = 2.8125.
  EXPECT_FLOAT_EQ(topRight.x, 2.8125f);
  EXPECT_FLOAT_EQ(topRight.y, 5.0f);
  const Vector3 bottomLeft = camera.ScreenToWorldPoint({0.0f, 0.0f, 0.0f});
  EXPECT_FLOAT_EQ(bottomLeft.x, -2.8125f);
  EXPECT_FLOAT_EQ(bottomLeft.y, -5.0f);
  EXPECT_FLOAT_EQ(camera.Aspect(), 9.0f / 16.0f);
}

TEST_F(CameraTest, ScreenAndWorldPointsRoundTrip) {
  struct Case {
    Vector3 cameraPosition;
    float orthographicSize;
    Vector3 screen;
  };
  const Case cases[] = {
      {{0.0f, 0.0f}, 5.0f, {540.0f, 960.0f, 0.0f}},
      {{3.0f, -7.5f}, 5.0f, {100.0f, 1700.0f, 2.5f}},
      {{-120.0f, 400.0f}, 12.0f, {1079.0f, 1.0f, -3.0f}},
      {{0.25f, 0.5f}, 0.5f, {-50.0f, 2500.0f, 0.0f}},  // off screen still maps
  };
  const testing::ScopedScreenSize phone(1080, 1920);
  for (const Case& c : cases) {
    // Cameras of earlier cases stay in the scene, which does no harm because the returned camera
    // is used directly. At size 12 a world unit is 1920 / 24 = 80 pixels, so rounding in the world
    // point grows by that much on the way back, hence the tolerance.
    const Camera& camera = MakeCamera(c.cameraPosition, c.orthographicSize);
    const Vector3 world = camera.ScreenToWorldPoint(c.screen);
    const Vector3 back = camera.WorldToScreenPoint(world);
    EXPECT_NEAR(back.x, c.screen.x, 1e-2f);
    EXPECT_NEAR(back.y, c.screen.y, 1e-2f);
    EXPECT_EQ(world.z, c.screen.z) << "z passes through";
    EXPECT_EQ(back.z, c.screen.z);
  }
}

TEST_F(CameraTest, ScreenCentreIsTheCameraPositionAndYPointsUp) {
  const testing::ScopedScreenSize phone(1080, 1920);
  const Camera& camera = MakeCamera({4.0f, -2.0f}, 5.0f);
  const Vector3 centre = camera.ScreenToWorldPoint({540.0f, 960.0f, 0.0f});
  EXPECT_FLOAT_EQ(centre.x, 4.0f);
  EXPECT_FLOAT_EQ(centre.y, -2.0f);
  // World y = 0 lies 2 above the camera, and at 192 pixels a unit that is 384 pixels above the
  // centre.
  EXPECT_GT(camera.WorldToScreenPoint({4.0f, 0.0f}).y, 960.0f) << "higher in the world is higher on screen";
}

TEST_F(CameraTest, ATargetTextureSetsTheAspect) {
  Camera& camera = MakeCamera({}, 2.0f);
  camera.targetTexture = std::make_shared<RenderTexture>(200, 100);

  EXPECT_FLOAT_EQ(camera.Aspect(), 2.0f);
  // Screen points are now counted in texture pixels, so (200, 100) is the top right corner, at 2 *
  // 2 = 4 across and 2 up.
  const Vector3 topRight = camera.ScreenToWorldPoint({200.0f, 100.0f, 0.0f});
  EXPECT_FLOAT_EQ(topRight.x, 4.0f);
  EXPECT_FLOAT_EQ(topRight.y, 2.0f);
  const WorldRect area = camera.VisibleArea();
  EXPECT_FLOAT_EQ(area.Width(), 8.0f);
  EXPECT_FLOAT_EQ(area.Height(), 4.0f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledTaggedCameraElseTheFirstCamera) {
  EXPECT_EQ(Camera::Main(), nullptr);
  Camera& plain = MakeCamera({}, 5.0f, "Untagged");
  EXPECT_EQ(Camera::Main(), &plain) << "falls back to the first camera";
  Camera& tagged = MakeCamera({}, 5.0f, "MainCamera");
  Camera& secondTagged = MakeCamera({}, 5.0f, "MainCamera");
  EXPECT_EQ(Camera::Main(), &tagged);

  tagged.SetEnabled(false);
  EXPECT_EQ(Camera::Main(), &secondTagged);
  // With both tagged cameras out of use, the untagged one is the fallback again.
  secondTagged.Object().SetActive(false);
  EXPECT_EQ(Camera::Main(), &plain);
  tagged.SetEnabled(true);
  EXPECT_EQ(Camera::Main(), &tagged);

  engine.Destroy(tagged.Object());
  engine.Destroy(plain.Object());
  // Destruction waits for the end of the frame. The second tagged camera still exists but its
  // object is inactive, so it doesn't serve even as a fallback.
  RunFrames(1);
  EXPECT_EQ(Camera::Main(), nullptr);
}

}  // namespace
}  // namespace jg
