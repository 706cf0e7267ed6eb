// Tearing a big scene down: unloading it, and destroying everything in it in one frame. Every object
// carries a component with a frame hook and one with enable/disable hooks, the costly kind to take off
// the engine's lists. The target is 32k objects in under 10 ms.

#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace {

class Ticker : public jg::Component {
 public:
  void OnFrame() override { ++ticks; }
  long ticks = 0;
};

class Listener : public jg::Component {
 public:
  void OnEnabled() override { ++changes; }
  void OnDisabled() override { ++changes; }
  long changes = 0;
};

constexpr int kObjects = 32768;

// `roots` roots, each with children enough to make kObjects in all.
std::vector<jg::SceneObject*> Populate(jg::Engine& engine, int roots) {
  std::vector<jg::SceneObject*> made;
  const int perRoot = kObjects / roots;
  for (int r = 0; r < roots; ++r) {
    jg::SceneObject& root = engine.CreateObject("root");
    root.AddComponent<Ticker>();
    root.AddComponent<Listener>();
    made.push_back(&root);
    for (int c = 1; c < perRoot; ++c) {
      jg::SceneObject& child = root.CreateChild("child");
      child.AddComponent<Ticker>();
      child.AddComponent<Listener>();
    }
  }
  return made;
}

void UnloadScene(benchmark::State& state) {
  jg::Log::SetStderrEnabled(false);
  jg::Engine engine;
  engine.RegisterScene("Empty", [](jg::Scene&) {});
  const int roots = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    Populate(engine, roots);
    engine.RunFrame(1.0f / 60.0f);
    state.ResumeTiming();
    engine.LoadScene("Empty");
  }
  state.counters["objects"] = kObjects;
}
BENCHMARK(UnloadScene)->Arg(kObjects)->Arg(1024)->Arg(1)->Unit(benchmark::kMillisecond);

void DestroyEverythingInOneFrame(benchmark::State& state) {
  jg::Log::SetStderrEnabled(false);
  jg::Engine engine;
  const int roots = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    const std::vector<jg::SceneObject*> made = Populate(engine, roots);
    engine.RunFrame(1.0f / 60.0f);
    for (jg::SceneObject* root : made) {
      engine.Destroy(*root);
    }
    state.ResumeTiming();
    engine.RunFrame(1.0f / 60.0f);  // the destroys happen at its end
  }
  state.counters["objects"] = kObjects;
}
BENCHMARK(DestroyEverythingInOneFrame)->Arg(kObjects)->Arg(1024)->Unit(benchmark::kMillisecond);

}  // namespace
