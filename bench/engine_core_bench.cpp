// Engine core costs: dispatching every-frame hooks, and what an idle frame allocates.

#include <benchmark/benchmark.h>

#include "tests/support/allocation_counter.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/routine.h"

namespace {

// Two benchmarks each fill a fresh engine with objects, run it untimed until first-frame work is
// behind it, then time RunFrame. The first gives 10,000 objects a frame hook and derives the time
// of one hook call; the second mixes components without hooks with suspended routines and counts
// the allocations made during the timed frames.
class Ticker : public jg::Component {
 public:
  void OnFrame() override { ++ticks; }
  long ticks = 0;
};

class Idle : public jg::Component {};

class Waiter : public jg::Component {
 public:
  jg::Routine EveryFrame() {
    while (true) {
      ++ticks;
      co_await jg::NextFrame{};
    }
  }
  jg::Routine EverySecond() {
    while (true) {
      co_await jg::Seconds{1.0f};
    }
  }
  long ticks = 0;
};

void FrameWithTenThousandTickers(benchmark::State& state) {
  jg::Log::SetStderrEnabled(false);
  jg::Engine engine;
  constexpr int kComponents = 10000;
  for (int i = 0; i < kComponents; ++i) {
    engine.CreateObject("ticker").AddComponent<Ticker>();
  }
  engine.RunFrame(0.001f);
  for (auto _ : state) {
    engine.RunFrame(0.001f);
  }
  // Inverting the rate gives time divided by hook calls, held in seconds: a 100 microsecond frame
  // over 10,000 hooks yields 1e-8, which is 10 ns.
  state.counters["ns_per_hook"] = benchmark::Counter(static_cast<double>(state.iterations()) * kComponents,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(FrameWithTenThousandTickers)->Unit(benchmark::kMicrosecond);

void IdleSceneFrameAllocations(benchmark::State& state) {
  jg::Log::SetStderrEnabled(false);
  jg::Engine engine;
  for (int i = 0; i < 5000; ++i) {
    engine.CreateObject("idle").AddComponent<Idle>();
  }
  for (int i = 0; i < 100; ++i) {
    Waiter& waiter = engine.CreateObject("waiter").AddComponent<Waiter>();
    waiter.StartRoutine(i % 2 == 0 ? waiter.EveryFrame() : waiter.EverySecond());
  }
  // 120 frames of 1/60 s simulate two seconds, enough for the one-second waits to end and start
  // again.
  for (int i = 0; i < 120; ++i) {
    engine.RunFrame(1.0f / 60.0f);  // past the first wake-ups, so every path has run once
  }
  long frames = 0;
  long allocations = 0;
  {
    // Counting starts after the scene is built and is read before state.counters is filled,
    // because inserting a counter allocates too.
    const jg::testing::AllocationCount counted;
    for (auto _ : state) {
      engine.RunFrame(1.0f / 60.0f);
      ++frames;
    }
    allocations = counted.Counted();
  }
  state.counters["allocations_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(IdleSceneFrameAllocations)->Unit(benchmark::kMicrosecond);

}  // namespace
