// A glide through the populated sky of the game scene: every reward tile, height mark, background
// piece and sky object in play while the strips recycle around the falling jelly.
//  - SkyGlideFrame: headless (logic, physics, visibility), per-frame median and 99th percentile, and
//    the heap allocations per frame;
//  - SkyGlideDrawnFrame: the same frame drawn by the offscreen renderer at a given screen size.

#include <benchmark/benchmark.h>

#include "app/scenes/game_scene_names.h"
#include "tests/support/allocation_counter.h"

#include "bench/frame_times.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "app/game_systems.h"
#include "app/scenes/scene_catalog.h"
#include "game/flow/round_manager.h"
#include "game/player/canon_player.h"
#include "game/player/pointer_mover.h"
#include "game/world/enemy.h"
#include "game/world/reward_looper.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/player_prefs.h"
#include "platform/core/pref_store.h"
#include "platform/core/screen.h"
#include "platform/physics/polygon_collider.h"
#include "platform/render/offscreen_renderer.h"
#include "platform/render/render_system.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// A launch to 5000 units leaves a long glide down through every band of the sky.
constexpr float kHeightStat = 500.0f;
constexpr float kLowestGlide = 300.0f;

// The game scene gliding high up, with a renderer when one is given.
class GlidingScene {
 public:
  explicit GlidingScene(int width, int height, bool draws, bool directCopies = true) {
    jg::Log::SetStderrEnabled(false);
    jg::Screen::SetSize(width, height);
    prefs_->SetInt(jg::RoundManager::ShowOnBoarding, 1);
    prefs_->SetFloat("HEIGHTSPEC_VALUE", kHeightStat);
    prefs_->SetFloat("STORAGESPEC_VALUE", 1.0e6f);  // the store never fills on this glide
    jg::PlayerPrefs::Install(prefs_.get());
    if (draws) {
      renderer_.emplace(width, height);
      renderer_->SetDirectCopies(directCopies);
    }
    engine_ = std::make_unique<jg::Engine>(jg::EngineConfig{.seed = 1, .headless = true});
    jg::GameSystemsSetup setup;
    setup.renderer = renderer_ ? &*renderer_ : nullptr;
    jg::AddGameSystems(*engine_, std::move(setup));
    // A headless game draws only the frames it captures; this one is here to time the drawing.
    engine_->GetSystem<jg::RenderSystem>()->SetDrawOnlyScreenshots(false);
    jg::RegisterGameScenes(*engine_);
    engine_->LoadScene(jg::kGameSceneName);
    for (int i = 0; i < 5; ++i) engine_->RunFrame(kFrame);
    jg::RoundManager::Instance()->StartRoundStep0();
    jg::CanonPlayer& player = *jg::CanonPlayer::Instance();
    for (int i = 0; i < 900 && !player.pm->ShouldMovePointer; ++i) engine_->RunFrame(kFrame);
    // Nor does an enemy end it: they are made harmless (they still sit in their tiles).
    engine_->ForEachObject([](jg::SceneObject& object) {
      if (object.GetComponent<jg::Enemy>() != nullptr) object.GetComponent<jg::PolygonCollider>()->SetEnabled(false);
    });
    // A few seconds in: the strips have caught up and every sky object seen so far has its body.
    for (int i = 0; i < 120; ++i) engine_->RunFrame(kFrame);
  }
  ~GlidingScene() {
    engine_.reset();
    jg::PlayerPrefs::Install(nullptr);
  }

  jg::Engine& Engine() { return *engine_; }
  int FramesDrawn() const { return renderer_ ? renderer_->FramesBegun() : 0; }
  float PlayerY() const { return jg::CanonPlayer::Instance()->Object().Position().y; }
  float LowestTileY() const { return engine_->FindObjectOfType<jg::RewardLooper>()->Strip().Lowest()->Position().y; }

 private:
  std::unique_ptr<jg::PrefStore> prefs_ = jg::PrefStore::OpenInMemory();
  std::optional<jg::OffscreenRenderer> renderer_;
  std::unique_ptr<jg::Engine> engine_;
};

void SkyGlideFrame(benchmark::State& state) {
  GlidingScene scene(1080, 1920, false);
  const float startY = scene.PlayerY();
  const float startLowest = scene.LowestTileY();
  jg::bench::FrameTimes times(1 << 16);
  long allocations = 0;
  {
    const jg::testing::AllocationCount counted;
    for (auto _ : state) {
      if (scene.PlayerY() < kLowestGlide) {
        state.SkipWithError("the glide reached the ground; fewer iterations");
        break;
      }
      times.Time([&] { scene.Engine().RunFrame(kFrame); });
    }
    allocations = counted.Counted();
  }
  if (times.Empty()) return;
  times.Report(state);
  state.counters["allocations_per_frame"] = static_cast<double>(allocations) / static_cast<double>(times.Count());
  state.counters["glided_units"] = startY - scene.PlayerY();
  state.counters["tiles_recycled"] = (startLowest - scene.LowestTileY()) / 10.0;
}
BENCHMARK(SkyGlideFrame)->Unit(benchmark::kMicrosecond)->Iterations(12000);

// The same glide with the jelly's trigger off, so nothing is eaten; with the sky objects still in
// (they take and give back their physics as they come into view and leave it) and without them, which
// leaves the strips recycling alone.
void GlideAllocations(benchmark::State& state) {
  GlidingScene scene(1080, 1920, false);
  jg::CanonPlayer::Instance()->Object().Child(0).GetComponent<jg::PolygonCollider>()->SetEnabled(false);
  if (state.range(0) == 0) {
    scene.Engine().Find(jg::names::kSkyObjects)->SetActive(false);
  }
  scene.Engine().RunFrame(kFrame);
  const float startLowest = scene.LowestTileY();
  long frames = 0;
  long allocations = 0;
  {
    const jg::testing::AllocationCount counted;
    for (auto _ : state) {
      scene.Engine().RunFrame(kFrame);
      ++frames;
    }
    allocations = counted.Counted();
  }
  state.counters["allocations_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
  state.counters["tiles_recycled"] = (startLowest - scene.LowestTileY()) / 10.0;
}
// Argument: 1 with the sky objects, 0 without.
BENCHMARK(GlideAllocations)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->Iterations(12000);

// Arguments: screen width, height, and 1 to leave every picture to SDL's own blitter (for scale).
void SkyGlideDrawnFrame(benchmark::State& state) {
  GlidingScene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), true, state.range(2) == 0);
  // Every repetition has its own renderer; a frame that skips textures made by an earlier one draws
  // nothing and would time nothing.
  long skippedTextures = 0;
  jg::Log::SetListener([&skippedTextures](jg::LogLevel, std::string_view message) {
    skippedTextures += message.find("another renderer") != std::string_view::npos ? 1 : 0;
  });
  jg::bench::FrameTimes times(4096);
  const int drawnBefore = scene.FramesDrawn();
  for (auto _ : state) {
    times.Time([&] { scene.Engine().RunFrame(kFrame); });
  }
  jg::Log::SetListener({});
  if (skippedTextures > 0) {
    state.SkipWithError("textures of another renderer were skipped: the frames drew nothing");
    return;
  }
  if (scene.FramesDrawn() - drawnBefore != static_cast<int>(times.Count())) {
    state.SkipWithError("some frames were not drawn");
    return;
  }
  times.Report(state);
}
BENCHMARK(SkyGlideDrawnFrame)
    ->Args({1080, 1920, 0})
    ->Args({540, 960, 0})
    ->Args({1080, 1920, 1})
    ->Args({540, 960, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(600);

}  // namespace
