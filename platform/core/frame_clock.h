#pragma once
// Frame time: the scaled and unscaled length of the current frame, game time since start, the time
// scale and the fixed physics step with its accumulator.

#include <algorithm>
#include <cstdint>

namespace jg {

class FrameClock {
 public:
  static constexpr float kFixedStep = 0.02f;
  // A frame longer than this (a debugger stop, a slow load) is treated as this long, so that physics
  // does not try to catch up with seconds of steps at once.
  static constexpr float kMaximumFrame = 1.0f / 3.0f;

  // A time scale above this is taken as this: game code may ask for fast-forward, never for a frame
  // whose game time has no end.
  static constexpr float kMaximumTimeScale = 100.0f;
  // Physics owed beyond this many steps in one frame is dropped: a frame costs at most this much work
  // whatever the time scale.
  static constexpr int kMaximumStepsPerFrame = 50;

  void BeginFrame(float realSeconds) {
    // Written so that NaN fails the test and counts as no time at all.
    unscaledDelta_ = realSeconds > 0.0f ? std::min(realSeconds, kMaximumFrame) : 0.0f;
    delta_ = paused_ ? 0.0f : unscaledDelta_ * timeScale_;
    time_ += static_cast<double>(delta_);
    unscaledTime_ += static_cast<double>(unscaledDelta_);
    accumulator_ = std::min(accumulator_ + static_cast<double>(delta_), kMaximumCatchUp);
    ++frameCount_;
  }

  // True while a whole physics step is owed; each call pays one.
  bool TakePhysicsStep() {
    if (accumulator_ + 1e-9 < kFixedStep) {
      return false;
    }
    accumulator_ -= kFixedStep;
    fixedTime_ += kFixedStep;
    return true;
  }

  float DeltaTime() const { return delta_; }
  float UnscaledDeltaTime() const { return unscaledDelta_; }
  float TimeScale() const { return timeScale_; }
  // Negative scales stop the clock, and NaN too; infinity is the largest scale there is.
  void SetTimeScale(float scale) { timeScale_ = scale > 0.0f ? std::min(scale, kMaximumTimeScale) : 0.0f; }
  // While the application is paused game time stands still, and with it everything that waits in game
  // time (routines' Seconds, delayed calls, the SDK stand-ins' timers); real time goes on.
  void SetPaused(bool paused) { paused_ = paused; }
  bool Paused() const { return paused_; }
  double Time() const { return time_; }
  double UnscaledTime() const { return unscaledTime_; }
  double FixedTime() const { return fixedTime_; }
  std::int64_t FrameCount() const { return frameCount_; }

 private:
  static constexpr double kMaximumCatchUp = kMaximumStepsPerFrame * static_cast<double>(kFixedStep);

  float delta_ = 0.0f;
  float unscaledDelta_ = 0.0f;
  float timeScale_ = 1.0f;
  double time_ = 0.0;
  double unscaledTime_ = 0.0;
  double fixedTime_ = 0.0;
  double accumulator_ = 0.0;
  std::int64_t frameCount_ = 0;
  bool paused_ = false;
};

// Static access to the running engine's clock, for game code.
class Time {
 public:
  static float DeltaTime();
  static float FixedDeltaTime() { return FrameClock::kFixedStep; }
  static float TimeScale();
  static void SetTimeScale(float scale);
  static double Now();
  static std::int64_t FrameCount();
};

}  // namespace jg
