#include "game/player/yeet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/economy/specs/upgradeable_base.h"
#include "tests/support/round_scene_fixture.h"

namespace jg {
namespace {

class YeetTest : public testing::RoundSceneTest {
 protected:
  UpgradeableSpecBase& Height() const { return *player->Props->GetSpecFieldByName("HEIGHT"); }
  // How far up the second stage the player is, from the camera follow point (0) to the marker (1).
  float ClimbFraction() const {
    const auto marker = static_cast<float>(yeet->CurrentHeightMarkerPositionY());
    return (PlayerPosition().y - kFollowPointY) / (marker - kFollowPointY);
  }
  // Frames from the launch until the rise is over.
  int RiseFrames() {
    int frames = 0;
    for (; yeet->shouldmove && frames < 2000; ++frames) Step();
    return frames;
  }
};

// Where the scene puts the jelly at rest and where the camera starts following it.
constexpr float kSceneRestY = layout::kPlayerRest.y;
constexpr float kSceneFollowPointY = layout::kCameraFollowPoint.y;

// The second stage's length for a climb from the follow point to `marker`: the log of the distance.
float ClimbSeconds(int marker) { return std::log10((static_cast<float>(marker) - kSceneFollowPointY) / 10.0f) / 1.5f; }

struct FirstStage {
  float startY;
};

class YeetFirstStageTest : public YeetTest, public ::testing::WithParamInterface<FirstStage> {};

// 1/32 s frames: the stage's elapsed time reads 0, 1/32, 2/32, 3/32 and then 4/32 >= 0.1, the frame
// that puts the player on the camera follow point; the next frame detects it.
TEST_P(YeetFirstStageTest, TakesATenthOfASecondWhateverTheDistancePlusTheSwitchFrame) {
  constexpr float kFrame = 1.0f / 32.0f;
  playerObject.SetPosition({0.0f, GetParam().startY, 0.0f});
  Launch();

  Step(1, kFrame);
  EXPECT_FLOAT_EQ(PlayerPosition().y, GetParam().startY) << "the first frame writes the start height";
  Step(3, kFrame);
  EXPECT_LT(PlayerPosition().y, kFollowPointY);
  Step(1, kFrame);
  EXPECT_FLOAT_EQ(PlayerPosition().y, kFollowPointY);
  EXPECT_FALSE(CameraFollow::follow);

  Step(1, kFrame);
  EXPECT_TRUE(CameraFollow::follow) << "the switch frame";
  EXPECT_FLOAT_EQ(PlayerPosition().y, kFollowPointY) << "the second stage's first frame writes its start height";
  Step(1, kFrame);
  EXPECT_GT(PlayerPosition().y, kFollowPointY);
}

INSTANTIATE_TEST_SUITE_P(LauncherDistances, YeetFirstStageTest,
                         ::testing::Values(FirstStage{kSceneRestY}, FirstStage{-40.0f},
                                           FirstStage{kSceneFollowPointY - 0.5f}));

struct Climb {
  float heightValue;
  int marker;
  float seconds;
};

class YeetClimbTest : public YeetTest, public ::testing::WithParamInterface<Climb> {};

TEST_P(YeetClimbTest, SecondStageLastsTheLogOfTheClimbAndEndsOnTheMarker) {
  const Climb& climb = GetParam();
  Height().SetSpecValue(climb.heightValue);
  Launch();
  ASSERT_TRUE(StepUntil([] { return CameraFollow::follow; }));
  EXPECT_EQ(yeet->CurrentHeightMarkerPositionY(), climb.marker) << "computed when the follow point is passed";
  EXPECT_NEAR(yeet->lerpDuration, climb.seconds, 1e-3f);

  // Frames of the second stage after its first: the k-th reads an elapsed time of k frames.
  int frames = 0;
  while (PlayerPosition().y < static_cast<float>(climb.marker) && frames < 1000) {
    Step();
    ++frames;
  }
  EXPECT_FLOAT_EQ(PlayerPosition().y, static_cast<float>(climb.marker));
  // Exactly on time, give or take the last frames, whose eased steps are too small for a float.
  EXPECT_LE(frames, static_cast<int>(std::ceil(yeet->lerpDuration / kStep)));
  EXPECT_NEAR(static_cast<float>(frames) * kStep, yeet->lerpDuration, 3 * kStep);
  EXPECT_TRUE(yeet->shouldmove) << "the next frame ends the rise";
  Step();
  EXPECT_FALSE(yeet->shouldmove);
}

INSTANTIATE_TEST_SUITE_P(HeightValues, YeetClimbTest,
                         ::testing::Values(Climb{20.0f, 200, ClimbSeconds(200)},
                                           Climb{100.0f, 1000, ClimbSeconds(1000)},
                                           Climb{1000.0f, 10000, ClimbSeconds(10000)}));

TEST_F(YeetTest, ClimbEasesInAndOutTwice) {
  // Frames a quarter of the climb long, so that the second stage samples 1/4, 1/2 and 3/4 of it.
  const float climbSeconds = std::log10((200.0f - kFollowPointY) / 10.0f) / 1.5f;
  const float frame = climbSeconds / 4.0f;
  Launch();
  Step(3, frame);  // start height, the follow point, the switch
  ASSERT_TRUE(CameraFollow::follow);
  ASSERT_FLOAT_EQ(yeet->lerpDuration, climbSeconds);

  for (const float eased : {0.0656f, 0.5f, 0.9344f, 1.0f}) {
    Step(1, frame);
    EXPECT_NEAR(ClimbFraction(), eased, 1e-3f);
  }
}

TEST_F(YeetTest, MarkerReachedOncePerRiseAfterTheSwooshStops) {
  std::vector<std::string> soundsWhenReached;
  std::vector<int> markers;
  yeet->OnMarkerReached.Add([&](int marker) {
    markers.push_back(marker);
    soundsWhenReached = SoundLog();
  });

  Launch();
  const int firstRiseFrames = RiseFrames();
  Step(30);
  EXPECT_EQ(markers, std::vector<int>{200});
  EXPECT_EQ(soundsWhenReached, (std::vector<std::string>{"play jello_launch", "play swoosh_loop", "stop swoosh_loop"}));

  // The next round starts from the launcher with the camera standing still again.
  playerObject.SetPosition({0.0f, kRestY, 0.0f});
  CameraFollow::follow = false;
  Launch();
  EXPECT_EQ(RiseFrames(), firstRiseFrames) << "both stages start their clocks again";
  Step(30);
  EXPECT_EQ(markers, (std::vector<int>{200, 200}));
}

TEST_F(YeetTest, HeightUpgradeBeforeTheFirstRiseSetsTheMarkerAtOnce) {
  Height().Upgrade();
  const int marker = Height().GetSpecIntValue() * 10;
  ASSERT_GT(marker, 200);
  EXPECT_EQ(yeet->CurrentHeightMarkerPositionY(), marker);
  const float fromTheLauncher = std::log10((static_cast<float>(marker) - kRestY) / 10.0f) / 1.5f;
  EXPECT_FLOAT_EQ(yeet->lerpDuration, fromTheLauncher);

  Launch();
  ASSERT_TRUE(StepUntilMarker());
  EXPECT_FLOAT_EQ(yeet->lerpDuration, fromTheLauncher) << "the rise does not measure it again";
  EXPECT_FLOAT_EQ(PlayerPosition().y, static_cast<float>(marker));
}

}  // namespace
}  // namespace jg
