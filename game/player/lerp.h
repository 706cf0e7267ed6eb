#pragma once
// Interpolation helpers of the flight: a clamped lerp, the smoothstep easing, and the fraction of a
// timed stage. A stage whose duration is zero or less (or not a number) counts as complete.

#include <algorithm>
#include <cmath>

namespace jg {

inline float Lerp(float from, float to, float t) {
  const float clamped = std::clamp(t, 0.0f, 1.0f);
  return clamped >= 1.0f ? to : from + (to - from) * clamped;
}

inline float Smooth(float t) {
  const float clamped = std::clamp(t, 0.0f, 1.0f);
  return clamped * clamped * (3.0f - 2.0f * clamped);
}

inline float StageFraction(float elapsed, float duration) {
  if (!(duration > 0.0f)) {
    return 1.0f;
  }
  return elapsed / duration;
}

// Duration of a climb or drop over a distance: log10(distance / 10) / 1.5 seconds.
inline float LogDuration(float distance) { return std::log10(distance / 10.0f) / 1.5f; }

}  // namespace jg
