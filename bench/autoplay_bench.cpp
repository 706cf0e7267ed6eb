// What the autoplay bot costs a frame while the jelly glides through a full sky: its look at the
// scene and its steering, without the frame itself.

#include <benchmark/benchmark.h>

#include "app/autoplay/autoplay_input_source.h"
#include "app/game_systems.h"
#include "app/scenes/scene_catalog.h"
#include "game/flow/round_manager.h"
#include "game/player/canon_player.h"
#include "game/player/pointer_mover.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/player_prefs.h"
#include "platform/core/pref_store.h"
#include "platform/core/screen.h"
#include "platform/input/input.h"

namespace {

// Plays the game headlessly up to a glide, then stops running frames and times only the bot
// filling one input state, over and over against the same scene.
constexpr float kFrame = 1.0f / 60.0f;

void BotDecisionWhileGliding(benchmark::State& state) {
  jg::Log::SetStderrEnabled(false);
  jg::Screen::SetSize(1080, 1920);
  auto prefs = jg::PrefStore::OpenInMemory();
  prefs->SetInt(jg::RoundManager::ShowOnBoarding, 1);
  jg::PlayerPrefs::Install(prefs.get());
  {
    // The inner block destroys the bot and then the engine while the preference store is still
    // installed.
    jg::Engine engine(jg::EngineConfig{.seed = 1, .headless = true});
    jg::AddGameSystems(engine, {});
    jg::RegisterGameScenes(engine);
    engine.LoadScene(jg::kGameSceneName);
    for (int i = 0; i < 5; ++i) engine.RunFrame(kFrame);
    jg::RoundManager::Instance()->StartRoundStep0();
    jg::CanonPlayer& player = *jg::CanonPlayer::Instance();
    // Waits for the glide for at most 600 frames, which is 10 seconds of game time at 1/60 s each.
    for (int i = 0; i < 600 && !player.pm->ShouldMovePointer; ++i) engine.RunFrame(kFrame);

    jg::AutoplayInputSource bot(engine, 7, std::nullopt);
    jg::InputState input;
    // No engine frame runs in the timed loop, so the number is advanced by hand to give each Fill
    // a new frame.
    std::int64_t frame = engine.FrameCount();
    for (auto _ : state) {
      input.BeginFrame();
      bot.Fill(input, ++frame);
      benchmark::DoNotOptimize(input);
    }
  }
  jg::PlayerPrefs::Install(nullptr);
}
// A fixed count spares the library's trial runs, each of which would repeat the whole setup.
BENCHMARK(BotDecisionWhileGliding)->Unit(benchmark::kMicrosecond)->Iterations(4000);

}  // namespace
