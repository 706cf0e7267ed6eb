#pragma once
// WorldClock: the calendar time the game lives in (event dates, the offline measurement, the embedded
// backend's time service). It reads the real clock until a run fixes it with StartAt; from then on it
// moves only when the frame loop advances it, so a headless run given the same start sees the same
// times on any machine, however long its frames really take.
//
// Read from any thread (the embedded backend answers on its own); StartAt and Advance belong to the
// thread that runs the frames.

#include <chrono>

namespace jg {

class WorldClock {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  WorldClock() = delete;

  static TimePoint Now();
  // Whole seconds since 1970-01-01 00:00:00 UTC, rounded down.
  static long long NowEpochSeconds();

  // From now on Now() reads `start` and moves only through Advance.
  static void StartAt(TimePoint start);
  static void StartAtEpochSeconds(long long seconds);
  static void Advance(double seconds);
  // Back to the real clock (a window run, or the end of a test that fixed it).
  static void UseRealClock();
  static bool IsFixed();
};

}  // namespace jg
