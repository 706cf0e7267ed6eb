// The frames at the end of a round in which the reward strip lays its 151 tiles out again, one tile
// a frame: what such a frame costs and what it allocates. The first whole resets fill every tile's
// spares; the timed frames then go on resetting, one reset after another.
//  - TileResetFrame: per-frame median and 99th percentile, and the heap allocations per frame
//    (leaving out starting each reset, which makes its routine once a round).

#include <benchmark/benchmark.h>

#include "tests/support/allocation_counter.h"

#include "bench/frame_times.h"

#include "app/game_systems.h"
#include "app/scenes/scene_catalog.h"
#include "game/flow/round_manager.h"
#include "game/world/reward_looper.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/player_prefs.h"
#include "platform/core/pref_store.h"
#include "platform/core/screen.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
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
  jg::Log::SetStderrEnabled(false);
  jg::Screen::SetSize(1080, 1920);
  auto prefs = jg::PrefStore::OpenInMemory();
  jg::PlayerPrefs::Install(prefs.get());
  {
    jg::Engine engine(jg::EngineConfig{.seed = 1, .headless = true});
    jg::AddGameSystems(engine, {});
    jg::RegisterGameScenes(engine);
    engine.LoadScene(jg::kGameSceneName);
    for (int i = 0; i < 120; ++i) {
      engine.RunFrame(kFrame);
    }
    jg::RewardLooper* strip = FindRewardStrip(engine);
    jg::RoundManager* rounds = jg::RoundManager::Instance();
    if (strip == nullptr || rounds == nullptr) {
      state.SkipWithError("the game scene has no reward strip or round sequencer");
      return;
    }
    // Whole resets first: afterwards nearly every tile holds what its layouts take.
    int frameOfReset = jg::RewardLooper::kTileCount;
    const auto startResetIfDue = [&] {
      if (frameOfReset == jg::RewardLooper::kTileCount) {
        rounds->StartRoutine(strip->ResetTiles());
        frameOfReset = 0;
      }
    };
    for (int i = 0; i < kWarmUpResets * jg::RewardLooper::kTileCount; ++i) {
      startResetIfDue();
      engine.RunFrame(kFrame);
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
      times.Time([&] { engine.RunFrame(kFrame); });
      allocations += jg::HeapCount::Made() - before;
      ++frames;
      ++frameOfReset;
    }
    times.Report(state);
    state.counters["allocations_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
  }
  jg::PlayerPrefs::Install(nullptr);
}
BENCHMARK(TileResetFrame)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace
