// The frames at the end of a round in which the reward strip lays its 151 tiles out again, one tile
// a frame: what such a frame costs and what it allocates. The first whole resets fill the strip's
// spares; the timed frames then go on resetting, one reset after another.
//  - TileResetFrame: per-frame median and 99th percentile, and the heap allocations per frame
//    (leaving out starting each reset, which makes its routine once a round).

#include <benchmark/benchmark.h>

#include "tests/support/allocation_counter.h"

#include "bench/frame_times.h"

#include "bench/resting_game_scene.h"
#include "game/flow/round_manager.h"
#include "game/world/reward_looper.h"
#include "platform/core/engine.h"

namespace {

constexpr int kWarmUpResets = 10;

jg::RewardLooper* FindRewardStrip(jg::Engine& engine) {
  jg::RewardLooper* strip = nullptr;
  engine.ForEachObject([&strip](jg::SceneObject& object) {
    if (strip == nullptr) {
      strip = object.GetComponent<jg::RewardLooper>();
    }
  });
  return strip;
}

void TileResetFrame(benchmark::State& state) {
  jg::bench::RestingGameScene scene;
  jg::RewardLooper* strip = FindRewardStrip(scene.GetEngine());
  jg::RoundManager* rounds = jg::RoundManager::Instance();
  if (strip == nullptr || rounds == nullptr) {
    state.SkipWithError("the game scene has no reward strip or round sequencer");
    return;
  }
  int frameOfReset = jg::RewardLooper::kTileCount;
  const auto startResetIfDue = [&] {
    if (frameOfReset == jg::RewardLooper::kTileCount) {
      rounds->StartRoutine(strip->ResetTiles());
      frameOfReset = 0;
    }
  };
  // Whole resets first: afterwards the strip holds nearly all the spares its layouts take.
  for (int i = 0; i < kWarmUpResets * jg::RewardLooper::kTileCount; ++i) {
    startResetIfDue();
    scene.RunFrame();
    ++frameOfReset;
  }
  jg::bench::FrameTimes times(static_cast<std::size_t>(state.max_iterations));
  long frames = 0;
  long allocations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    startResetIfDue();
    state.ResumeTiming();
    const long before = jg::HeapCount::Made();
    times.Time([&] { scene.RunFrame(); });
    allocations += jg::HeapCount::Made() - before;
    ++frames;
    ++frameOfReset;
  }
  times.Report(state);
  state.counters["allocations_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(TileResetFrame)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace
