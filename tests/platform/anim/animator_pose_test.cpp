/*
 * Plays clips on a small object tree and checks what they write to transforms, active flags and
 * tints. Each test fills a clip with tracks, hands it to an Animator on jelly, steps the engine
 * and reads the objects back. A step is 0.125 s, so four of them bring a one-second clip at normal
 * speed to its middle. Properties without a track must keep the values the scene gave them.
 */
#include <gtest/gtest.h>

#include <string>

#include "animator_fixture.h"

namespace jg {
namespace {

using testing::Near;

// A jelly with a body and a face inside it, placed by the scene away from the origin.
class AnimatorPoseTest : public testing::AnimatorTest {
 protected:
  // The rest positions are non-zero, so a clip that overwrote them instead of adding to them would
  // show. The member body has to be declared before face, which is created as its child.
  AnimatorPoseTest()
      : jelly(engine.CreateObject("jelly")), body(jelly.CreateChild("Body")), face(body.CreateChild("Face")) {
    jelly.SetPosition({5.0f, 0.0f});
    body.SetLocalPosition({1.0f, 2.0f, 0.5f});
    face.SetLocalPosition({0.0f, 0.25f});
  }

  Animator& Animate(AnimatorController controller) { return jelly.AddComponent<Animator>(std::move(controller)); }

  Animator& Animate(AnimationClip clip) {
    AnimatorController controller;
    controller.AddState("Clip", std::move(clip));
    return Animate(std::move(controller));
  }

  SceneObject& jelly;
  SceneObject& body;
  SceneObject& face;
};

TEST_F(AnimatorPoseTest, PositionOffsetsAreAddedToTheRestPositionOfEachState) {
  AnimationClip sway = testing::MakeClip(1.0f, false);
  sway.AddPositionOffset("Body", {{0.0f, {0.0f, 0.0f}}, {1.0f, {2.0f, 0.0f}}});
  sway.AddPositionOffset("Body/Face", {{0.0f, {0.0f, 1.0f}}});
  AnimationClip bob = testing::MakeClip(1.0f, false);
  bob.AddPositionOffset("Body", {{0.0f, {0.0f, 1.0f}}});
  AnimatorController controller;
  controller.AddState("Sway", std::move(sway));
  controller.AddState("Bob", std::move(bob));
  Animator& animator = Animate(std::move(controller));

  // At 0.5 s Sway's offset is (1, 0), so the body moves from (1, 2, 0.5) to (2, 2, 0.5); the
  // face's single key adds 1 to its 0.25.
  Step(4);
  EXPECT_TRUE(Near(body.LocalPosition(), {2.0f, 2.0f, 0.5f}));
  EXPECT_TRUE(Near(face.LocalPosition(), {0.0f, 1.25f, 0.0f}));
  EXPECT_TRUE(Near(jelly.Position(), {5.0f, 0.0f, 0.0f})) << "no track, no write";

  animator.Play("Bob");
  Step();
  EXPECT_TRUE(Near(body.LocalPosition(), {1.0f, 3.0f, 0.5f})) << "from the rest position, not from where Sway left it";
}

TEST_F(AnimatorPoseTest, WritesScaleAndRotationAndLeavesPropertiesWithoutTracksAlone) {
  AnimationClip squash = testing::MakeClip(1.0f, false);
  squash.AddScale("", {{0.0f, {1.0f, 1.0f}}, {1.0f, {2.0f, 0.5f}}});
  squash.AddRotation("Body", {{0.0f, 0.0f}, {0.5f, 90.0f, Interpolation::Step}, {1.0f, 0.0f}});
  // The scale keys give x and y only; a depth of 3 shows that z survives.
  jelly.SetLocalScale({1.0f, 1.0f, 3.0f});
  body.SetLocalScale({4.0f, 4.0f, 1.0f});
  Animate(std::move(squash));

  Step(4);
  EXPECT_TRUE(Near(jelly.LocalScale(), {1.5f, 0.75f, 3.0f}));
  EXPECT_FLOAT_EQ(body.LocalRotation(), 90.0f);
  EXPECT_TRUE(Near(body.LocalScale(), {4.0f, 4.0f, 1.0f}));
  EXPECT_TRUE(Near(body.LocalPosition(), {1.0f, 2.0f, 0.5f}));
  EXPECT_FLOAT_EQ(jelly.LocalRotation(), 0.0f);
}

TEST_F(AnimatorPoseTest, HeldPoseLeavesTheTransformVersionAlone) {
  AnimationClip pop = testing::MakeClip(0.25f, false);
  pop.AddPositionOffset("Body", {{0.0f, {0.0f, 0.0f}}, {0.25f, {0.0f, 1.0f}}});
  Animate(std::move(pop));
  Step(2);
  // Taken once the clip has reached its end at 0.25 s, so the five later frames hold one
  // unchanging pose.
  const std::uint32_t version = body.TransformVersion();
  Step(5);
  EXPECT_EQ(body.TransformVersion(), version) << "physics would read every rewrite as a teleport";
}

TEST_F(AnimatorPoseTest, ActiveFlagTrackSwitchesAChildOnAndOff) {
  SceneObject& sparkle = jelly.CreateChild("Sparkle");
  AnimationClip blink = testing::MakeClip(0.5f, true);
  blink.AddActiveFlag("Sparkle", {{0.0f, false}, {0.25f, true}});
  Animate(std::move(blink));

  struct Expectation {
    int frame;
    bool active;
  };
  // Frame n samples n * 0.125 s: frame 2 lands on the key at 0.25, frame 4 reaches 0.5 and wraps
  // to the inactive start, and frame 6 is at 0.25 again.
  for (const Expectation& expected : {Expectation{1, false}, Expectation{2, true}, Expectation{3, true},
                                      Expectation{4, false}, Expectation{6, true}}) {
    while (engine.FrameCount() < expected.frame) Step();
    EXPECT_EQ(sparkle.ActiveSelf(), expected.active) << "frame " << expected.frame;
  }
}

TEST_F(AnimatorPoseTest, TintAndAlphaTracksGoThroughTheTintable) {
  testing::TintProbe& probe = face.AddComponent<testing::TintProbe>();
  AnimationClip flush = testing::MakeClip(1.0f, false);
  flush.AddTint("Body/Face", {{0.0f, Color{1, 0, 0, 1}}, {1.0f, Color{0, 0, 1, 1}}});
  flush.AddAlpha("Body/Face", {{0.0f, 1.0f}, {1.0f, 0.0f}});
  Animate(std::move(flush));

  // At 0.25 s the colour is a quarter of the way from red to blue. The tint track holds alpha at
  // 1, so the 0.75 comes from the alpha track.
  Step(2);
  EXPECT_TRUE(Near(probe.tint, {0.75f, 0.0f, 0.25f, 0.75f}));
}

TEST_F(AnimatorPoseTest, MissingTargetsAreReportedOnceAndSkipped) {
  AnimationClip clip = testing::MakeClip(1.0f, true);
  clip.AddScale("Body/Nose", {{0.0f, {2.0f, 2.0f}}});
  clip.AddRotation("Body/Nose", {{0.0f, 45.0f}});
  clip.AddTint("Body", {{0.0f, Color{0, 0, 0, 1}}});
  clip.AddAlpha("Body", {{0.0f, 0.5f}});
  clip.AddScale("", {{0.0f, {3.0f, 3.0f}}});
  Animate(std::move(clip));
  Step(3);

  // Four tracks cannot play, but for two causes: a missing child and an object without a tintable.
  // Each is logged once, however many tracks share it and however many frames run.
  EXPECT_EQ(log.entries.size(), 2u) << ::testing::PrintToString(log.Messages());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "'Body/Nose'"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "no tintable"));
  EXPECT_TRUE(Near(jelly.LocalScale(), {3.0f, 3.0f, 1.0f})) << "the tracks that can play still do";
}

TEST_F(AnimatorPoseTest, TimeScaleZeroFreezesThePose) {
  AnimationClip spin = testing::MakeClip(1.0f, true);
  spin.AddRotation("", {{0.0f, 0.0f}, {1.0f, 360.0f}});
  Animate(std::move(spin));
  Step(2);
  EXPECT_FLOAT_EQ(jelly.LocalRotation(), 90.0f);

  Time::SetTimeScale(0.0f);
  Step(10);
  EXPECT_FLOAT_EQ(jelly.LocalRotation(), 90.0f);

  Time::SetTimeScale(0.5f);
  // Two steps at half speed add 0.125 s, or 45 degrees, to the frozen 90, so no time may build up
  // during the pause.
  Step(2);
  EXPECT_FLOAT_EQ(jelly.LocalRotation(), 135.0f);
}

TEST_F(AnimatorPoseTest, StateSpeedScalesClipTime) {
  AnimationClip spin = testing::MakeClip(1.0f, true);
  spin.AddRotation("", {{0.0f, 0.0f}, {1.0f, 360.0f}});
  AnimatorController controller;
  controller.AddState("Fast", std::move(spin), 2.0f);
  Animator& animator = Animate(std::move(controller));
  // 0.125 s at speed 2 is 0.25 s of the clip, a quarter of 360 degrees; normalized time follows
  // clip time, not engine time.
  Step();
  EXPECT_FLOAT_EQ(jelly.LocalRotation(), 90.0f);
  EXPECT_FLOAT_EQ(animator.NormalizedTime(), 0.25f);
}

}  // namespace
}  // namespace jg
