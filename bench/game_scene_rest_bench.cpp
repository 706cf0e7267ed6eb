// What a frame of the game scene at rest (waiting for the tap, no number changing) allocates.

#include <benchmark/benchmark.h>

#include "tests/support/allocation_counter.h"

#include "app/game_systems.h"
#include "app/scenes/scene_catalog.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/player_prefs.h"
#include "platform/core/pref_store.h"
#include "platform/core/screen.h"

namespace {

void RestingSceneFrame(benchmark::State& state) {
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
      engine.RunFrame(1.0f / 60.0f);  // labels written once, routines and animators settled
    }
    long frames = 0;
    long allocations = 0;
    {
      const jg::testing::AllocationCount counted;
      for (auto _ : state) {
        engine.RunFrame(1.0f / 60.0f);
        ++frames;
      }
      allocations = counted.Counted();
    }
    state.counters["allocations_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
  }
  jg::PlayerPrefs::Install(nullptr);
}
BENCHMARK(RestingSceneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
