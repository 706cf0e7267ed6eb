// One frame of the render system onto the offscreen (software) renderer: 2,000 sprites and 200
// unchanged world texts in view, after warm-up. Also the visibility pass alone, as headless runs do it.

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/screen.h"
#include "platform/render/camera.h"
#include "platform/render/image_canvas.h"
#include "platform/render/offscreen_renderer.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/world_text.h"

namespace jg {
namespace {

constexpr int kSprites = 2000;
constexpr int kTexts = 200;
constexpr int kWarmUpFrames = 3;
constexpr float kFrame = 1.0f / 60.0f;

// A handful of pieces of art shared by all the sprites, as in the game.
std::vector<std::shared_ptr<const Sprite>> MakeArt() {
  const Color colors[] = {
      {1.0f, 0.4f, 0.5f, 1.0f}, {0.4f, 0.8f, 1.0f, 1.0f}, {1.0f, 0.9f, 0.3f, 1.0f}, {0.5f, 1.0f, 0.6f, 1.0f}};
  std::vector<std::shared_ptr<const Sprite>> art;
  for (const Color color : colors) {
    ImageCanvas canvas(64, 64);
    canvas.FillRoundedRect({2.0f, 2.0f, 60.0f, 60.0f}, 14.0f, color);
    canvas.FillCircle({32.0f, 40.0f}, 10.0f, {1.0f, 1.0f, 1.0f, 0.7f});
    // 192 pixels per unit: drawn one to one on a 1920-pixel-high screen at orthographic size 5.
    art.push_back(std::make_shared<const Sprite>(canvas.Share(), 192.0f));
  }
  return art;
}

// The engine, its render system and a scene that fills the view.
class BenchScene {
 public:
  BenchScene(int width, int height, bool draws, float turnedShare, bool directCopies = true) {
    Screen::SetSize(width, height);
    if (draws) {
      renderer_.emplace(width, height);
      renderer_->SetDirectCopies(directCopies);
      system_.SetRenderer(&*renderer_);
    }
    SceneObject& camera = engine_.CreateObject("camera");
    camera.SetTag("MainCamera");
    camera.AddComponent<Camera>().orthographicSize = 5.0f;

    const std::vector<std::shared_ptr<const Sprite>> art = MakeArt();
    RandomGenerator& random = engine_.Rng();
    for (int i = 0; i < kSprites; ++i) {
      SceneObject& object = engine_.CreateObject("sprite");
      object.SetPosition({random.Range(-2.6f, 2.6f), random.Range(-4.8f, 4.8f)});
      if (static_cast<float>(i) < turnedShare * kSprites) {
        object.SetRotation(random.Range(0.0f, 360.0f));
      }
      SpriteRenderer& sprite = object.AddComponent<SpriteRenderer>(art[static_cast<std::size_t>(i) % art.size()]);
      sprite.sortingOrder = i % 5;
    }
    for (int i = 0; i < kTexts; ++i) {
      SceneObject& object = engine_.CreateObject("label");
      object.SetPosition({random.Range(-2.0f, 2.0f), random.Range(-4.8f, 4.8f)});
      std::string label = "+";  // built up, not "+" + ...: g++ 12 warns falsely on that at -O3
      label += std::to_string(100 + i);
      label += " pts";
      object.AddComponent<WorldText>(std::move(label), 0.15f).sortingOrder = 10;
    }
    for (int frame = 0; frame < kWarmUpFrames; ++frame) {
      engine_.RunFrame(kFrame);
    }
  }

  void RunFrame() { engine_.RunFrame(kFrame); }
  int TextRasterisations() const { return renderer_ ? renderer_->TextRasterisations() : 0; }

 private:
  Engine engine_{EngineConfig{.seed = 42, .headless = true}};
  RenderSystem& system_ = engine_.AddSystem<RenderSystem>();
  std::optional<OffscreenRenderer> renderer_;
};

void RunFrames(benchmark::State& state, BenchScene& scene) {
  const int rasterisedBefore = scene.TextRasterisations();
  for (auto _ : state) {
    scene.RunFrame();
  }
  state.counters["text_rasterisations"] = static_cast<double>(scene.TextRasterisations() - rasterisedBefore);
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Arguments: screen width, height.
void BM_OffscreenFrame(benchmark::State& state) {
  BenchScene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), true, 0.0f);
  RunFrames(state, scene);
}
BENCHMARK(BM_OffscreenFrame)->Args({1080, 1920})->Args({540, 960})->Unit(benchmark::kMillisecond);

// For scale: the same frame with every picture left to SDL's own blitter.
void BM_OffscreenFrameAllBySdl(benchmark::State& state) {
  BenchScene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), true, 0.0f, false);
  RunFrames(state, scene);
}
BENCHMARK(BM_OffscreenFrameAllBySdl)->Args({1080, 1920})->Args({540, 960})->Unit(benchmark::kMillisecond);

// A quarter of the sprites turned: SDL's software renderer rotates each of those on the CPU.
void BM_OffscreenFrameQuarterTurned(benchmark::State& state) {
  BenchScene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), true, 0.25f);
  RunFrames(state, scene);
}
BENCHMARK(BM_OffscreenFrameQuarterTurned)->Args({1080, 1920})->Unit(benchmark::kMillisecond);

// Nothing draws: the visibility pass over the same scene, as in a headless run.
void BM_HeadlessVisibilityFrame(benchmark::State& state) {
  BenchScene scene(1080, 1920, false, 0.0f);
  RunFrames(state, scene);
}
BENCHMARK(BM_HeadlessVisibilityFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace jg
