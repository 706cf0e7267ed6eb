/*
 * Checks how the camera's size is picked from the screen's aspect ratio and how the camera follows
 * the player's height. The size table is tested first as a plain function, then through CameraZoom
 * components added to the scene's camera. The follow tests depend on a static switch and on an
 * offset fixed during the fixture's first frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "game/player/camera_follow.h"
#include "game/player/camera_zoom.h"
#include "tests/support/round_scene_fixture.h"

namespace jg {
namespace {

TEST(CameraZoomTest, EachBandStartsAtItsRatio) {
  const struct {
    float boundary;
    std::optional<float> size;       // from the boundary up
    std::optional<float> sizeBelow;  // just below it
  } bands[] = {
      {0.75f, 6.6f, 7.1f}, {0.62f, 7.1f, 4.5f}, {0.56f, 4.5f, 5.15f},
      {0.5f, 5.15f, 5.5f}, {0.46f, 5.5f, 5.5f}, {0.44f, 5.5f, std::nullopt},
  };
  // Each band includes its lower boundary, so the exact ratio and the nearest float below it are
  // both tried: 0.62 gives 7.1, the float below it 4.5. Under 0.44 there is no size at all.
  for (const auto& band : bands) {
    EXPECT_EQ(CameraZoom::SizeForAspect(band.boundary), band.size) << "at " << band.boundary;
    EXPECT_EQ(CameraZoom::SizeForAspect(std::nextafter(band.boundary, 0.0f)), band.sizeBelow)
        << "just below " << band.boundary;
  }
  EXPECT_EQ(CameraZoom::SizeForAspect(1.0f), 6.6f);
}

class CameraZoomSceneTest : public testing::SceneTest {};

TEST_F(CameraZoomSceneTest, FitsTheMainCameraToTheScreenOnCreation) {
  const struct {
    int width, height;
    float size;
  } screens[] = {
      {1080, 1920, 4.5f}, {1080, 2160, 5.15f},
      {1080, 2400, 5.5f}, {1080, 2520, 8.0f},  // taller than 9:20 keeps the scene's size
      {1500, 2000, 6.6f}, {1400, 2500, 4.5f},  // exactly 0.75 and 0.56
  };
  Camera& camera = *cameraObject.GetComponent<Camera>();
  for (const auto& screen : screens) {
    Screen::SetSize(screen.width, screen.height);
    // Puts back a size that no band uses, so a result left from the previous screen cannot pass.
    // Only 1080x2520, with a ratio of about 0.43, keeps it.
    camera.orthographicSize = 8.0f;
    // A new component for each screen, because the size is set as the component is added, without
    // a frame in between.
    cameraObject.AddComponent<CameraZoom>();
    EXPECT_FLOAT_EQ(camera.orthographicSize, screen.size) << screen.width << "x" << screen.height;
  }
  EXPECT_EQ(CountInfo("CameraZoom aspect 0.5625"), 1);
}

class CameraFollowTest : public testing::SceneTest {
 protected:
  CameraFollowTest() {
    // Must come before the Step: with the camera at height 0 and the player at -3, the offset
    // becomes 3, so a player at 40 later puts the camera at 43.
    playerObject.SetPosition({1.0f, -3.0f, 0.0f});
    cameraObject.AddComponent<CameraFollow>().player = playerObject;
    Step();  // the offset is taken on the first frame
  }
  SceneObject& playerObject = engine.CreateObject("Player");
};

TEST_F(CameraFollowTest, FollowsTheHeightOnlyWhileFollowIsOn) {
  CameraFollow::follow = true;
  playerObject.SetPosition({2.5f, 40.0f, 3.0f});
  Step();
  Vector3 camera = cameraObject.Position();
  EXPECT_FLOAT_EQ(camera.x, 0.0f);
  EXPECT_FLOAT_EQ(camera.y, 43.0f) << "keeps the 3 units it had above the player";
  EXPECT_FLOAT_EQ(camera.z, -10.0f);

  CameraFollow::follow = false;
  // A move in both axes over several frames would show any following that is left once the switch
  // is off.
  playerObject.SetPosition({-2.0f, 10.0f, 0.0f});
  Step(5);
  camera = cameraObject.Position();
  EXPECT_FLOAT_EQ(camera.x, 0.0f);
  EXPECT_FLOAT_EQ(camera.y, 43.0f);
  EXPECT_FLOAT_EQ(camera.z, -10.0f);
}

}  // namespace
}  // namespace jg
