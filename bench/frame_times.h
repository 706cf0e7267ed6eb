#pragma once
// FrameTimes: the time each timed frame took, as the wall clock and as the CPU time of the thread
// that ran it, with the median and the 99th percentile of both as benchmark counters. On a machine
// shared with other work the wall clock also counts the time the thread waited for a core; the CPU
// figures show what the frame itself cost.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>
#include <vector>

namespace jg::bench {

class FrameTimes {
 public:
  explicit FrameTimes(std::size_t expected) {
    wall_.reserve(expected);
    cpu_.reserve(expected);
  }

  // Runs `frame` and keeps its times.
  template <class Frame>
  void Time(Frame&& frame) {
    const double cpuStart = ThreadCpuMicros();
    const auto wallStart = std::chrono::steady_clock::now();
    frame();
    const auto wallEnd = std::chrono::steady_clock::now();
    cpu_.push_back(ThreadCpuMicros() - cpuStart);
    wall_.push_back(std::chrono::duration<double, std::micro>(wallEnd - wallStart).count());
  }

  std::size_t Count() const { return wall_.size(); }
  bool Empty() const { return wall_.empty(); }

  // median_us / p99_us (wall clock) and cpu_median_us / cpu_p99_us.
  void Report(benchmark::State& state) {
    ReportOf(state, wall_, "");
    ReportOf(state, cpu_, "cpu_");
  }

 private:
  static double ThreadCpuMicros() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
  }

  static void ReportOf(benchmark::State& state, std::vector<double>& micros, const std::string& prefix) {
    if (micros.empty()) {
      return;
    }
    std::sort(micros.begin(), micros.end());
    state.counters[prefix + "median_us"] = micros[micros.size() / 2];
    state.counters[prefix + "p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
  }

  std::vector<double> wall_;
  std::vector<double> cpu_;
};

}  // namespace jg::bench
