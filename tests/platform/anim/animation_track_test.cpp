/*
 * Checks how keyframe tracks turn a time into a value and how a clip orders its contents. Float
 * curves run as a table: each row gives keys, a time and the expected value, and one parameterised
 * body evaluates them all. Separate tests cover vectors, colours and flags, and the stable sort of
 * a clip's keys and events. No engine is needed, since tracks are evaluated directly.
 */
#include "platform/anim/animation_track.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/anim/animation_clip.h"

namespace jg {
namespace {

// The name also becomes the test's suffix, so it must be unique and hold only characters that
// GoogleTest accepts there; PrintTo shows it in place of the raw fields.
struct CurveCase {
  std::string name;
  std::vector<Keyframe<float>> keys;
  float time;
  float expected;
  friend void PrintTo(const CurveCase& c, std::ostream* out) { *out << c.name; }
};

class FloatTrackTest : public ::testing::TestWithParam<CurveCase> {};

TEST_P(FloatTrackTest, Evaluates) {
  const CurveCase& c = GetParam();
  const AnimationTrack<float> track{"", c.keys};
  EXPECT_NEAR(track.Evaluate(c.time), c.expected, 1e-5f);
}

const std::vector<Keyframe<float>> kRamp{{0.0f, 0.0f}, {1.0f, 10.0f}};
// The expected 1.5625 at 0.25 fits a smoothstep curve: 3 * 0.0625 - 2 * 0.015625 = 0.15625 of the
// way to 10.
const std::vector<Keyframe<float>> kEased{{0.0f, 0.0f, Interpolation::EaseInOut}, {1.0f, 10.0f}};
const std::vector<Keyframe<float>> kStepped{{0.0f, 0.0f, Interpolation::Step}, {1.0f, 10.0f}};
// The interpolation belongs to the key a stretch starts from: linear into the middle key, step out of it.
const std::vector<Keyframe<float>> kMixed{{0.0f, 0.0f}, {1.0f, 10.0f, Interpolation::Step}, {2.0f, 20.0f}};
// Two keys at one time make an instant jump.
const std::vector<Keyframe<float>> kJump{{0.0f, 0.0f}, {0.5f, 5.0f}, {0.5f, 100.0f}, {1.0f, 100.0f}};

// JustBeforeAJump blends toward the first of the two keys at 0.5, 0.49 / 0.5 * 5 = 4.9, while
// AtAJump expects the second one's 100.
INSTANTIATE_TEST_SUITE_P(Curves, FloatTrackTest,
                         ::testing::Values(CurveCase{"LinearMidway", kRamp, 0.25f, 2.5f},
                                           CurveCase{"HoldsFirstKeyBefore", {{0.5f, 3.0f}, {1.0f, 4.0f}}, 0.1f, 3.0f},
                                           CurveCase{"HoldsLastKeyAfter", kRamp, 2.0f, 10.0f},
                                           CurveCase{"SingleKeyEverywhere", {{0.3f, 7.0f}}, 0.9f, 7.0f},
                                           CurveCase{"EaseInOutIsSlowNearTheKey", kEased, 0.25f, 1.5625f},
                                           CurveCase{"EaseInOutMeetsLinearHalfway", kEased, 0.5f, 5.0f},
                                           CurveCase{"StepHoldsUntilTheNextKey", kStepped, 0.99f, 0.0f},
                                           CurveCase{"StepReachesTheNextKeyOnTime", kStepped, 1.0f, 10.0f},
                                           CurveCase{"LinearIntoAStepKey", kMixed, 0.5f, 5.0f},
                                           CurveCase{"StepOutOfAStepKey", kMixed, 1.5f, 10.0f},
                                           CurveCase{"JustBeforeAJump", kJump, 0.49f, 4.9f},
                                           CurveCase{"AtAJump", kJump, 0.5f, 100.0f}),
                         [](const ::testing::TestParamInfo<CurveCase>& info) { return info.param.name; });

TEST(AnimationTrackTest, BlendsVectorsAndColoursPerComponent) {
  const AnimationTrack<Vector2> offset{"", {{0.0f, {0.0f, 2.0f}}, {1.0f, {4.0f, 0.0f}}}};
  EXPECT_EQ(offset.Evaluate(0.5f), Vector2(2.0f, 1.0f));

  const AnimationTrack<Color> tint{"", {{0.0f, Color{1, 0, 0, 1}}, {1.0f, Color{0, 0, 1, 0}}}};
  EXPECT_EQ(tint.Evaluate(0.5f), (Color{0.5f, 0.0f, 0.5f, 0.5f}));
}

// Neither key names an interpolation, yet the value must not change before the next key's time is
// reached.
TEST(AnimationTrackTest, FlagsStepEvenWhenAskedToBlend) {
  const AnimationTrack<bool> flag{"", {{0.0f, false}, {1.0f, true}}};
  EXPECT_FALSE(flag.Evaluate(0.99f));
  EXPECT_TRUE(flag.Evaluate(1.0f));
}

TEST(AnimationClipTest, SortingKeepsTheGivenOrderAmongEqualTimes) {
  AnimationClip clip;
  clip.AddRotation("", {{1.0f, 90.0f}, {0.0f, 0.0f}});
  // One of the two events at 0.5 has an empty call and the other a real one, which tells them
  // apart after the sort.
  clip.AddEvent(0.5f, nullptr).AddEvent(0.1f, nullptr).AddEvent(0.5f, [] {});
  clip.SortByTime();

  EXPECT_EQ(clip.rotations[0].keys[0].time, 0.0f);
  ASSERT_EQ(clip.events.size(), 3u);
  EXPECT_EQ(clip.events[0].time, 0.1f);
  EXPECT_FALSE(clip.events[1].call) << "the first of two events at 0.5 stays first";
  EXPECT_TRUE(clip.events[2].call);
}

}  // namespace
}  // namespace jg
