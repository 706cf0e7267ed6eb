#include "game/player/pointer_mover.h"

#include <gtest/gtest.h>

#include "tests/support/round_scene_fixture.h"

namespace jg {
namespace {

// Gliding high above the bottom line with gravity off, so that only steering moves the player. The
// camera stands still: 192 screen pixels are one world unit.
class SteeringTest : public testing::RoundSceneTest {
 protected:
  static constexpr float kPixelsPerUnit = 192.0f;
  static constexpr Vector2 kMiddle{540.0f, 960.0f};

  SteeringTest() {
    RemoteConf::GravityScale = 0.0f;
    playerObject.SetPosition({0.0f, 100.0f, 0.0f});
    // A point-sized body: the field's edge stops it only where a case gives the jelly its width.
    mover->BodyHalfWidth = 0.0f;
    player->StartGlide();
  }

  static Vector2 Offset(Vector2 worldDelta) {
    return {kMiddle.x + worldDelta.x * kPixelsPerUnit, kMiddle.y + worldDelta.y * kPixelsPerUnit};
  }
  void Finger(TouchPhase phase, Vector2 worldDelta) {
    input.SetTouch(phase, Offset(worldDelta));
    Step();
  }
  float X() const { return PlayerPosition().x; }
};

TEST_F(SteeringTest, ADragMovesTheHeroOneAndAThirdTimesAsFarKeepingItWholeInTheField) {
  constexpr float kHalfBody = 0.45f;
  constexpr float kEdge = kHalfFieldWidth - kHalfBody;  // where the jelly's side meets the screen's
  const struct {
    const char* name;
    float bodyHalfWidth;
    float startX;
    Vector2 drag;
    float endX;
  } cases[] = {
      {"right", kHalfBody, 0.0f, {1.5f, 0.0f}, 2.0f},
      {"left", kHalfBody, 0.5f, {-1.5f, 0.0f}, -1.5f},
      {"outward at the right edge", kHalfBody, 2.0f, {1.5f, 0.0f}, kEdge},
      {"outward at the left edge", kHalfBody, -2.0f, {-1.5f, 0.0f}, -kEdge},
      {"back inward from the edge", kHalfBody, kEdge, {-0.75f, 0.0f}, kEdge - 1.0f},
      {"a point-sized body reaches the field's edge", 0.0f, 2.0f, {1.5f, 0.0f}, kHalfFieldWidth},
      {"a body wider than the field stays in the middle", 2.0f * kHalfFieldWidth, 0.0f, {1.5f, 0.0f}, 0.0f},
      {"up and down do nothing", kHalfBody, 0.0f, {0.0f, 2.0f}, 0.0f},
      {"only the sideways part counts", kHalfBody, 0.0f, {0.75f, -3.0f}, 1.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Finger(TouchPhase::Ended, {});  // the previous case's finger lifts
    mover->BodyHalfWidth = c.bodyHalfWidth;
    playerObject.SetPosition({c.startX, 100.0f, 0.0f});
    Finger(TouchPhase::Began, {});
    ASSERT_FLOAT_EQ(X(), c.startX);
    Finger(TouchPhase::Moved, c.drag);
    EXPECT_FLOAT_EQ(X(), c.endX);
    EXPECT_FLOAT_EQ(PlayerPosition().y, 100.0f);
  }
}

TEST_F(SteeringTest, ARestingFingerKeepsDriftingAndLiftingStopsAtOnce) {
  Finger(TouchPhase::Began, {});
  Finger(TouchPhase::Moved, {0.375f, 0.0f});  // half a unit a frame
  EXPECT_FLOAT_EQ(X(), 0.5f);
  Finger(TouchPhase::Stationary, {0.375f, 0.0f});
  EXPECT_FLOAT_EQ(X(), 1.0f);
  Finger(TouchPhase::Canceled, {0.375f, 0.0f});
  EXPECT_FLOAT_EQ(X(), 1.5f) << "a canceled touch leaves the last step too";
  Finger(TouchPhase::Began, {-1.0f, 0.0f});
  EXPECT_FLOAT_EQ(X(), 2.0f) << "until the next moved or ended event";
  Finger(TouchPhase::Ended, {-1.0f, 0.0f});
  EXPECT_FLOAT_EQ(X(), 2.0f);
  Step(3);
  EXPECT_FLOAT_EQ(X(), 2.0f);
}

TEST_F(SteeringTest, TheMouseStepsOnlyWhileItMoves) {
  input.PressMouse(Offset({}));
  Step();
  input.MoveMouse(Offset({0.375f, 0.0f}));
  Step();
  EXPECT_FLOAT_EQ(X(), 0.5f);
  Step(3);
  EXPECT_FLOAT_EQ(X(), 0.5f) << "held still";
  input.ReleaseMouse(Offset({0.375f, 0.0f}));
  Step();
  EXPECT_FLOAT_EQ(X(), 0.5f);
}

TEST_F(SteeringTest, OnlyTheFirstTouchSteersAndTheMouseWaitsWhileItIsDown) {
  input.SetTouches({{0, Offset({}), TouchPhase::Began}, {1, Offset({1.0f, 0.0f}), TouchPhase::Began}});
  Step();
  input.SetTouches({{0, Offset({}), TouchPhase::Stationary}, {1, Offset({2.0f, 0.0f}), TouchPhase::Moved}});
  Step();
  EXPECT_FLOAT_EQ(X(), 0.0f);

  input.PressMouse(Offset({-2.0f, 0.0f}));
  input.SetTouches({{0, Offset({0.375f, 0.0f}), TouchPhase::Moved}});
  Step();
  input.MoveMouse(Offset({2.0f, 0.0f}));
  input.SetTouches({{0, Offset({0.375f, 0.0f}), TouchPhase::Ended}});
  Step();
  EXPECT_FLOAT_EQ(X(), 0.5f);
}

TEST_F(SteeringTest, SteeringOffHoldsTheStepAtZeroAndForgetsNothing) {
  Finger(TouchPhase::Began, {});
  Finger(TouchPhase::Moved, {0.375f, 0.0f});
  ASSERT_FLOAT_EQ(X(), 0.5f);

  mover->ShouldMovePointer = false;  // as the player controller does when the glide stops
  Finger(TouchPhase::Stationary, {0.375f, 0.0f});
  EXPECT_FLOAT_EQ(mover->TouchDelta.x, 0.0f);
  Finger(TouchPhase::Moved, {1.5f, 0.0f});
  EXPECT_FLOAT_EQ(mover->TouchDelta.x, 0.0f);
  EXPECT_FLOAT_EQ(X(), 0.5f);

  // Back on with the finger still moving: the step is measured from the last point seen while on.
  mover->ShouldMovePointer = true;
  Finger(TouchPhase::Moved, {1.875f, 0.0f});
  EXPECT_FLOAT_EQ(mover->TouchDelta.x, 1.5f);
  EXPECT_FLOAT_EQ(X(), 2.5f);
}

}  // namespace
}  // namespace jg
