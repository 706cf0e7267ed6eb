// What a headless frame of the game scene costs with an offscreen picture attached (as a run with a
// --screenshot has), drawing every frame or only the frames it captures.

#include <benchmark/benchmark.h>

#include "app/game_systems.h"
#include "app/scenes/scene_catalog.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/player_prefs.h"
#include "platform/core/pref_store.h"
#include "platform/core/screen.h"
#include "platform/render/offscreen_renderer.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void GameSceneFrameWithAPicture(benchmark::State& state) {
  const bool drawOnlyScreenshots = state.range(0) != 0;
  jg::Log::SetStderrEnabled(false);
  jg::Screen::SetSize(1080, 1920);
  auto prefs = jg::PrefStore::OpenInMemory();
  jg::PlayerPrefs::Install(prefs.get());
  {
    jg::OffscreenRenderer renderer(1080, 1920);
    jg::Engine engine(jg::EngineConfig{.seed = 1, .headless = true});
    jg::GameSystemsSetup setup;
    setup.renderer = &renderer;
    setup.drawOnlyScreenshots = drawOnlyScreenshots;
    jg::AddGameSystems(engine, std::move(setup));
    jg::RegisterGameScenes(engine);
    engine.LoadScene(jg::kGameSceneName);
    for (int i = 0; i < 30; ++i) engine.RunFrame(kFrame);
    for (auto _ : state) {
      engine.RunFrame(kFrame);
    }
  }
  jg::PlayerPrefs::Install(nullptr);
}
BENCHMARK(GameSceneFrameWithAPicture)->ArgName("only_screenshots")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
