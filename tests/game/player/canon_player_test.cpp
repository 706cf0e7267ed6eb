/*
 * Drives the player's body through a glide, an enemy hit, the bottom line that ends the glide, and
 * the return to the launcher. Most tests skip the launch by placing the player and calling
 * StartGlide directly, then step frames and read the body, the animator flags and the log. A glide
 * that ends turns into a return in two phases, the first timed by distance and tied to the camera,
 * the second a short drop. Gravity is often set to zero so that only the code under test moves the
 * player.
 */
#include "game/player/canon_player.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/round_scene_fixture.h"

namespace jg {
namespace {

constexpr const char* kGlideEnded = "EndOfRoundStorageFull";

class CanonPlayerTest : public testing::RoundSceneTest {
 protected:
  // The position is set first, so that the glide is armed at the height the test wants.
  void GlideAt(Vector3 position) {
    playerObject.SetPosition(position);
    player->StartGlide();
  }
  void ExpectVelocity(Vector2 expected) const {
    const Vector2 velocity = rigidBody->Velocity();
    EXPECT_FLOAT_EQ(velocity.x, expected.x);
    EXPECT_FLOAT_EQ(velocity.y, expected.y);
  }
};

TEST_F(CanonPlayerTest, StartGlideTakesTheTunedGravityAndDragAndLeavesTheVelocity) {
  RemoteConf::GravityScale = 0.35f;
  RemoteConf::Drag = 2.5f;
  // A velocity unlike zero shows that the glide start neither resets nor adds to it.
  rigidBody->SetVelocity({1.0f, -2.0f});
  GlideAt({0.0f, 100.0f, 0.0f});

  EXPECT_FLOAT_EQ(rigidBody->GravityScale(), 0.35f);
  EXPECT_FLOAT_EQ(rigidBody->LinearDrag(), 2.5f);
  ExpectVelocity({1.0f, -2.0f});
  EXPECT_TRUE(bodyCollider->Enabled());
  EXPECT_TRUE(BodyBool("isFallingDown"));
  EXPECT_TRUE(mover->ShouldMovePointer);
  EXPECT_EQ(CountInfo("CanonPlayer StartGlide "), 1);

  RemoteConf::GravityScale = 0.6f;  // a later answer of the remote settings
  // Called again with no stop in between, so the new value can only come from this call.
  player->StartGlide();
  EXPECT_FLOAT_EQ(rigidBody->GravityScale(), 0.6f) << "read again at every glide start";
}

TEST_F(CanonPlayerTest, EnemyHitFreezesTheBodyWithTheBottomCheckStillArmed) {
  GlideAt({1.0f, 100.0f, 0.0f});
  Step(10);
  player->EnemyHit();

  EXPECT_FLOAT_EQ(rigidBody->GravityScale(), 0.0f);
  EXPECT_FLOAT_EQ(rigidBody->LinearDrag(), 0.0f);
  ExpectVelocity({0.0f, 0.0f});
  EXPECT_FALSE(bodyCollider->Enabled());
  EXPECT_FALSE(mover->ShouldMovePointer);
  EXPECT_TRUE(revivePanel.ActiveSelf()) << "the revive offer opens";
  const Vector3 frozen = PlayerPosition();
  Step(10);
  EXPECT_FLOAT_EQ(PlayerPosition().y, frozen.y);
  // The freeze is not a return: IsOnItsWayDown turns true only once the glide has ended, as the
  // check after the move to 49 shows.
  EXPECT_FALSE(player->IsOnItsWayDown());

  // Moved by hand because the frozen body has no gravity or speed to carry it below the line at
  // 50.
  playerObject.SetPosition({1.0f, 49.0f, 0.0f});
  Step();
  EXPECT_EQ(CountInfo(kGlideEnded), 1) << "the bottom line still ends the round while the offer is open";
  EXPECT_TRUE(player->IsOnItsWayDown());
}

struct BottomCase {
  float y;
  bool ends;
};

class BottomLineTest : public CanonPlayerTest, public ::testing::WithParamInterface<BottomCase> {};

// A drag of 1.5 world units moves the player 1 in the steering and 1 more in the late hook, unless
// the late hook ends the glide and writes nothing.
TEST_P(BottomLineTest, EndsTheGlideBelowFiftyWithoutWritingThePosition) {
  RemoteConf::GravityScale = 0.0f;  // the body stays where the test puts it
  GlideAt({0.0f, 60.0f, 0.0f});
  // The finger goes down one frame earlier and above the line, so that the drag has a point to
  // start from and the glide does not end yet.
  input.SetTouch(TouchPhase::Began, {540.0f, 960.0f});
  Step();
  playerObject.SetPosition({0.0f, GetParam().y, 0.0f});
  input.SetTouch(TouchPhase::Moved, {540.0f + 1.5f * 192.0f, 960.0f});
  Step();

  EXPECT_EQ(CountInfo(kGlideEnded), GetParam().ends ? 1 : 0);
  EXPECT_EQ(player->IsOnItsWayDown(), GetParam().ends);
  EXPECT_FLOAT_EQ(PlayerPosition().x, GetParam().ends ? 1.0f : 2.0f);
  EXPECT_FLOAT_EQ(PlayerPosition().y, GetParam().y);
}

// The line itself does not end the glide: 50 goes on, and the nearest float below it ends it. The
// -200 case shows that a jump far past the line still counts.
INSTANTIATE_TEST_SUITE_P(Heights, BottomLineTest,
                         ::testing::Values(BottomCase{50.0f, false}, BottomCase{std::nextafter(50.0f, 0.0f), true},
                                           BottomCase{-200.0f, true}));

// The resting spot and the start of the rise lie below the line too, so height alone must not end
// a round. The check is armed by the glide start and off again once the return begins.
TEST_F(CanonPlayerTest, BottomCheckOnlyWhileArmed) {
  Step(20);
  EXPECT_EQ(CountInfo(kGlideEnded), 0) << "at rest, below the line";
  Launch();
  ASSERT_TRUE(StepUntilMarker());
  EXPECT_EQ(CountInfo(kGlideEnded), 0) << "during the rise";

  GlideAt({2.0f, 49.5f, 0.0f});
  Step();
  EXPECT_EQ(CountInfo(kGlideEnded), 1);
  ASSERT_TRUE(StepUntil([this] { return !player->IsOnItsWayDown(); }));
  Step(20);
  EXPECT_EQ(CountInfo(kGlideEnded), 1) << "not again during the return or back at rest";
}

TEST_F(CanonPlayerTest, FirstReturnPhaseLastsTheLogOfTheDistanceToTheFollowPoint) {
  // The time is log10(distance / 10) / 1.5 seconds. At 1000 units straight above the follow point
  // that is log10(100) / 1.5 = 2 / 1.5, about 1.333.
  const struct {
    Vector3 stop;
    float seconds;
  } cases[] = {
      {{2.0f, 49.5f, 0.0f}, std::log10(std::hypot(2.0f, 49.5f - kFollowPointY) / 10.0f) / 1.5f},
      {{0.0f, kFollowPointY + 1000.0f, 0.0f}, 1.333f},
  };
  for (const auto& c : cases) {
    playerObject.SetPosition(c.stop);
    // Called directly, without a glide. The second case starts a new return while the first is
    // still waiting, so the duration has to be worked out afresh from the new stop point.
    player->EndOfRoundStorageFull();
    Step(3);
    EXPECT_NEAR(player->lerpDurationToCamera, c.seconds, 1e-3f) << "stopped at y " << c.stop.y;
    EXPECT_FLOAT_EQ(PlayerPosition().y, c.stop.y) << "without the camera following, the player waits";
  }
}

TEST_F(CanonPlayerTest, ReturnGoesToTheFollowPointWithTheCameraThenDropsOntoTheLauncher) {
  returnPoint.SetPosition({0.0f, -2.0f, 0.0f});  // apart from the resting spot, to tell them apart
  RemoteConf::GravityScale = 0.0f;
  CameraFollow::follow = true;  // as the rise left it
  GlideAt({2.0f, 60.0f, 0.0f});
  Step();
  rounds->RoundEnd();

  int frames = 0;
  // The frame limit keeps a return that never arrives from hanging the test; the checks after the
  // loop then fail instead.
  while (!player->IsAfterCamFollowPoint() && frames < 500) {
    Step();
    ++frames;
  }
  const float toCamera = std::log10(std::hypot(2.0f, 60.0f - kFollowPointY) / 10.0f) / 1.5f;
  // Three frames of slack, because the phase can only end on a whole frame.
  EXPECT_NEAR(static_cast<float>(frames) * kStep, toCamera, 3 * kStep);
  EXPECT_FALSE(CameraFollow::follow) << "the camera stops at the follow point";
  const float cameraY = cameraObject.Position().y;
  // The camera keeps the distance it had above the resting player, which is -kRestY from height 0,
  // so it stops that much above the follow point.
  EXPECT_NEAR(cameraY, kFollowPointY - kRestY, 1e-4f) << "where it started following";
  EXPECT_EQ(CountInfo("ShowCollected"), 1);
  EXPECT_TRUE(BodyBool("RollBack")) << "the sequencer rolls the player out";
  EXPECT_FALSE(BodyBool("jump"));
  EXPECT_FALSE(BodyBool("isFlyingUp"));
  EXPECT_FALSE(BodyBool("isFallingDown"));
  EXPECT_FLOAT_EQ(PlayerPosition().x, 2.0f) << "the second phase starts again from the stop point";
  EXPECT_FLOAT_EQ(PlayerPosition().y, 60.0f);

  frames = 0;
  while (player->IsOnItsWayDown() && frames < 500) {
    Step();
    ++frames;
  }
  // The second phase takes 0.1 seconds, rounded up to whole frames, with one more to notice its
  // end.
  EXPECT_LE(frames, static_cast<int>(std::ceil(0.1f / kStep)) + 1);
  EXPECT_FLOAT_EQ(PlayerPosition().x, 0.0f);
  EXPECT_FLOAT_EQ(PlayerPosition().y, -2.0f);
  EXPECT_FALSE(player->IsAfterCamFollowPoint());
  EXPECT_FLOAT_EQ(cameraObject.Position().y, cameraY);
  Step(10);
  EXPECT_FLOAT_EQ(PlayerPosition().y, -2.0f) << "at rest on the return point";
  EXPECT_EQ(CountInfo("ShowCollected"), 1);

  // The return leaves the player on the return point at -2; rolling into idle is what sets the
  // resting height and clears the roll-out flag.
  player->RollIntoIdle();
  EXPECT_FLOAT_EQ(PlayerPosition().y, kRestY);
  EXPECT_FALSE(BodyBool("RollBack"));
}

}  // namespace
}  // namespace jg
