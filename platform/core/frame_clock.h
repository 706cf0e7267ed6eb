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

  void BeginFrame(float realSeconds) {
    unscaledDelta_ = std::clamp(realSeconds, 0.0f, kMaximumFrame);
    delta_ = unscaledDelta_ * timeScale_;
    time_ += static_cast<double>(delta_);
    unscaledTime_ += static_cast<double>(unscaledDelta_);
    accumulator_ += static_cast<double>(delta_);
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
  void SetTimeScale(float scale) { timeScale_ = std::max(0.0f, scale); }
  double Time() const { return time_; }
  double UnscaledTime() const { return unscaledTime_; }
  double FixedTime() const { return fixedTime_; }
  std::int64_t FrameCount() const { return frameCount_; }

 private:
  float delta_ = 0.0f;
  float unscaledDelta_ = 0.0f;
  float timeScale_ = 1.0f;
  double time_ = 0.0;
  double unscaledTime_ = 0.0;
  double fixedTime_ = 0.0;
  double accumulator_ = 0.0;
  std::int64_t frameCount_ = 0;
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
