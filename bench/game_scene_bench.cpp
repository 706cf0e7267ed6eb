// A headless frame of the game scene while the jelly glides: logic and physics, nothing drawn.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "app/game_systems.h"
#include "bench/frame_times.h"
#include "app/scenes/scene_catalog.h"
#include "game/flow/round_manager.h"
#include "game/player/canon_player.h"
#include "game/player/pointer_mover.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/player_prefs.h"
#include "platform/core/pref_store.h"
#include "platform/core/screen.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Plays the scene up to the glide: a tap, the rise, and the glide starting at the marker.
void StartGliding(jg::Engine& engine) {
  for (int i = 0; i < 5; ++i) engine.RunFrame(kFrame);
  jg::RoundManager::Instance()->StartRoundStep0();
  jg::CanonPlayer& player = *jg::CanonPlayer::Instance();
  for (int i = 0; i < 600 && !player.pm->ShouldMovePointer; ++i) {
    engine.RunFrame(kFrame);
  }
}

void GlideFrame(benchmark::State& state) {
  jg::Log::SetStderrEnabled(false);
  jg::Screen::SetSize(1080, 1920);
  auto prefs = jg::PrefStore::OpenInMemory();
  prefs->SetInt(jg::RoundManager::ShowOnBoarding, 1);  // no tutorial: straight into the glide
  jg::PlayerPrefs::Install(prefs.get());
  {
    jg::Engine engine(jg::EngineConfig{.seed = 1, .headless = true});
    jg::AddGameSystems(engine, {});
    jg::RegisterGameScenes(engine);
    engine.LoadScene(jg::kGameSceneName);
    StartGliding(engine);
    jg::SceneObject& player = jg::CanonPlayer::Instance()->Object();

    jg::bench::FrameTimes times(1 << 16);
    for (auto _ : state) {
      // Keep it in the air: lift it back up before it reaches the bottom line.
      if (player.Position().y < 60.0f) {
        state.PauseTiming();
        player.SetPosition({0.0f, 190.0f, 0.0f});
        state.ResumeTiming();
      }
      times.Time([&] { engine.RunFrame(kFrame); });
    }
    times.Report(state);
  }
  jg::PlayerPrefs::Install(nullptr);
}
BENCHMARK(GlideFrame)->Unit(benchmark::kMicrosecond)->Iterations(20000);

}  // namespace
