// What a frame of the game scene at rest (waiting for the tap, no number changing) allocates.

#include <benchmark/benchmark.h>

#include "tests/support/allocation_counter.h"

#include "bench/resting_game_scene.h"

namespace {

void RestingSceneFrame(benchmark::State& state) {
  jg::bench::RestingGameScene scene;
  long frames = 0;
  long allocations = 0;
  {
    const jg::testing::AllocationCount counted;
    for (auto _ : state) {
      scene.RunFrame();
      ++frames;
    }
    allocations = counted.Counted();
  }
  state.counters["allocations_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(RestingSceneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
