#include "platform/core/world_clock.h"

#include <atomic>
#include <cmath>
#include <cstdint>

namespace jg {
namespace {

using std::chrono::system_clock;
using Nanoseconds = std::chrono::nanoseconds;

std::atomic<bool> fixed{false};
// The fixed reading, in nanoseconds since 1970; written by the frame loop only.
std::atomic<std::int64_t> fixedNanoseconds{0};
// Kept apart from the reading so that many small frame steps add up without rounding each one.
std::int64_t startNanoseconds = 0;
double secondsSinceStart = 0.0;

std::int64_t ToNanoseconds(system_clock::time_point time) {
  return std::chrono::duration_cast<Nanoseconds>(time.time_since_epoch()).count();
}

}  // namespace

WorldClock::TimePoint WorldClock::Now() {
  if (!fixed.load(std::memory_order_acquire)) {
    return system_clock::now();
  }
  const Nanoseconds reading{fixedNanoseconds.load(std::memory_order_acquire)};
  return TimePoint(std::chrono::duration_cast<system_clock::duration>(reading));
}

long long WorldClock::NowEpochSeconds() {
  return std::chrono::floor<std::chrono::seconds>(Now().time_since_epoch()).count();
}

void WorldClock::StartAt(TimePoint start) {
  startNanoseconds = ToNanoseconds(start);
  secondsSinceStart = 0.0;
  fixedNanoseconds.store(startNanoseconds, std::memory_order_release);
  fixed.store(true, std::memory_order_release);
}

void WorldClock::StartAtEpochSeconds(long long seconds) { StartAt(TimePoint(std::chrono::seconds(seconds))); }

void WorldClock::Advance(double seconds) {
  if (!fixed.load(std::memory_order_relaxed) || !(seconds > 0.0) || !std::isfinite(seconds)) {
    return;  // the clock never runs backwards, and the real clock needs no help
  }
  secondsSinceStart += seconds;
  const auto elapsed = static_cast<std::int64_t>(std::llround(secondsSinceStart * 1e9));
  fixedNanoseconds.store(startNanoseconds + elapsed, std::memory_order_release);
}

void WorldClock::UseRealClock() { fixed.store(false, std::memory_order_release); }

bool WorldClock::IsFixed() { return fixed.load(std::memory_order_acquire); }

}  // namespace jg
