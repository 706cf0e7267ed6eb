/*
 * Drives the particle system through the engine's frame loop and checks it from outside: how many
 * particles live, whether it still plays, the box around them and the pixels they leave. The
 * fixture tests share one helper that fixes the lifetime at one second, which a test overrides
 * before it emits. The seed test builds whole engines instead, since the seed is part of an
 * engine's configuration.
 */
#include <gtest/gtest.h>

#include "platform/render/offscreen_renderer.h"
#include "platform/render/particle_system.h"
#include "tests/platform/render/render_fixture.h"

namespace jg {
namespace {

class ParticleSystemTest : public testing::RenderTest {
 protected:
  ParticleSystem& AddConfetti() {
    ParticleSystem& confetti = engine.CreateObject("confetti").AddComponent<ParticleSystem>();
    confetti.lifetime = {1.0f, 1.0f};
    return confetti;
  }
};

TEST_F(ParticleSystemTest, ABurstLivesItsLifetimeThenStops) {
  ParticleSystem& confetti = AddConfetti();
  confetti.maxParticles = 30;
  EXPECT_FALSE(confetti.IsPlaying());
  confetti.Burst(50);
  EXPECT_EQ(confetti.ParticleCount(), 30u) << "capped";
  // 55 frames of 1/60 s stay inside the one-second lifetime; the ten after them reach 1.08 s, past
  // it.
  RunFrames(55);  // 0.92 s
  EXPECT_TRUE(confetti.IsPlaying());
  RunFrames(10);
  EXPECT_FALSE(confetti.IsPlaying());
  EXPECT_EQ(confetti.ParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, PlayEmitsAtTheRateUntilStopped) {
  ParticleSystem& confetti = AddConfetti();
  confetti.lifetime = {5.0f, 5.0f};
  confetti.emissionRate = 30.0f;
  confetti.Play();
  RunFrames(60);
  // One second at 30 per second gives 30, and the five-second lifetime keeps any from expiring
  // meanwhile.
  EXPECT_NEAR(static_cast<double>(confetti.ParticleCount()), 30.0, 1.0);
  confetti.Stop();
  // The particles have about four seconds left, so playing must end through Stop and not through
  // their age.
  RunFrames(1);
  EXPECT_FALSE(confetti.IsPlaying());
}

TEST_F(ParticleSystemTest, ParticlesFallInScaledTime) {
  ParticleSystem& confetti = AddConfetti();
  // Long enough that all twenty are still alive when the last bounds are taken.
  confetti.lifetime = {10.0f, 10.0f};
  confetti.Burst(20);
  RunFrames(1);
  const WorldRect launched = confetti.WorldBounds();

  Time::SetTimeScale(0.0f);
  RunFrames(30);
  const WorldRect frozen = confetti.WorldBounds();
  // Exact equality holds because a time scale of zero must not move anything at all.
  EXPECT_EQ(frozen.minY, launched.minY);
  EXPECT_EQ(frozen.maxX, launched.maxX);

  Time::SetTimeScale(1.0f);
  RunFrames(120);  // two seconds: launched upwards at most 7 units/s, gravity has turned them all
  EXPECT_LT(confetti.WorldBounds().maxY, launched.minY);
}

// Whole runs with one seed, in engines of their own.
WorldRect ConfettiAfterOneSecond(std::uint64_t seed) {
  testing::LogCapture log;
  Engine engine(EngineConfig{.seed = seed, .headless = true});
  ParticleSystem& confetti = engine.CreateObject("confetti").AddComponent<ParticleSystem>();
  // Outlives the one-second run, so the bounds still cover all forty particles.
  confetti.lifetime = {3.0f, 3.0f};
  confetti.Burst(40);
  for (int frame = 0; frame < 60; ++frame) {
    engine.RunFrame(1.0f / 60.0f);
  }
  return confetti.WorldBounds();
}

TEST(ParticleSeedTest, TheSameSeedThrowsTheSameConfetti) {
  const WorldRect first = ConfettiAfterOneSecond(7);
  const WorldRect again = ConfettiAfterOneSecond(7);
  const WorldRect other = ConfettiAfterOneSecond(8);
  EXPECT_EQ(first.minX, again.minX);
  EXPECT_EQ(first.maxY, again.maxY);
  EXPECT_NE(first.minX, other.minX);
}

TEST_F(ParticleSystemTest, ParticlesAreDrawnInThePaletteColours) {
  OffscreenRenderer renderer(kScreenWidth, kScreenHeight);
  system.SetRenderer(&renderer);
  AddCamera();
  ParticleSystem& confetti = AddConfetti();
  confetti.palette = {{0.0f, 1.0f, 0.0f, 1.0f}};
  confetti.size = {0.5f, 0.5f};
  confetti.sprite = testing::SolidSprite();
  confetti.Burst(10);
  RunFrames(2);
  EXPECT_TRUE(confetti.IsVisible());

  Image frame;
  ASSERT_TRUE(renderer.Capture(frame));
  int green = 0;
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      const testing::Rgba pixel = testing::PixelAt(frame, x, y);
      green += (pixel.g > 200 && pixel.r == 0 && pixel.b == 0) ? 1 : 0;
    }
  }
  // Ten squares of eight pixels a side, some overlapping.
  EXPECT_GT(green, 64);
  // 160 pixels show 10 world units, so 0.5 units is 8 pixels and ten squares cover at most 10 x 64
  // = 640; more than 64 needs at least two squares in view.
  EXPECT_LE(green, 640);
}

}  // namespace
}  // namespace jg
