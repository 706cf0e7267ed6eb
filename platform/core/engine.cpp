#include "platform/core/engine.h"

#include <algorithm>
#include <cassert>

#include "platform/core/component.h"
#include "platform/core/game_code_guard.h"
#include "platform/core/log.h"

namespace jg {
namespace {

Engine* currentEngine = nullptr;

}  // namespace

Engine::Engine(EngineConfig config)
    : config_(config),
      random_(config.seed),
      activeScene_(std::make_unique<Scene>(*this, "Untitled")),
      persistentScene_(std::make_unique<Scene>(*this, "DontDestroyOnLoad")) {
  assert(currentEngine == nullptr && "one engine at a time");
  currentEngine = this;
  // Room for the calls a busy scene keeps waiting (every reward eaten waits to show again), so that
  // scheduling one does not grow the list mid-round.
  delayedCalls_.reserve(kReservedDelayedCalls);
}

Engine::~Engine() {
  // Tear the scenes down while the engine is still the current one: destroy hooks may reach it. Both
  // are marked first, so that whatever those hooks make in either goes too.
  activeScene_->tearingDown_ = true;
  persistentScene_->tearingDown_ = true;
  TearDownScene(*activeScene_);
  TearDownScene(*persistentScene_);
  deferredReparents_.clear();
  routines_.StopAll();
  routines_.Collect();  // routines without an owner; those with one went with it
  activeScene_.reset();
  persistentScene_.reset();
  systems_.clear();
  currentEngine = nullptr;
}

Engine& Engine::Current() {
  assert(currentEngine != nullptr && "no engine is running");
  return *currentEngine;
}

Engine* Engine::CurrentOrNull() { return currentEngine; }

// ---------------------------------------------------------------------------------------------- scenes

void Engine::RegisterScene(std::string name, SceneBuilder builder) {
  sceneBuilders_[std::move(name)] = std::move(builder);
}

bool Engine::LoadScene(std::string_view name) {
  if (MustDeferSceneLoad()) {
    return LoadSceneAsync(name);
  }
  if (!sceneBuilders_.contains(name)) {
    Log::Error("Scene '" + std::string(name) + "' is not registered");
    return false;
  }
  SwapScene(std::string(name));
  return true;
}

bool Engine::LoadSceneAsync(std::string_view name) {
  if (!sceneBuilders_.contains(name)) {
    Log::Error("Scene '" + std::string(name) + "' is not registered");
    return false;
  }
  pendingSceneLoad_ = std::string(name);
  return true;
}

void Engine::SwapScene(const std::string& name) {
  const ScopedCount swapping(swapDepth_);
  TickSystems([](EngineSystem& system) { system.BeforeSceneUnload(); });
  TearDownScene(*activeScene_);
  ApplyDeferredReparents();
  CompactHookLists();
  activeScene_ = std::make_unique<Scene>(*this, name);
  // A copy: the builder may register its own scene again, which must not free it while it runs.
  const SceneBuilder builder = sceneBuilders_.at(name);
  ConstructionScope construction(*this);
  GuardGameCode([&] { builder(*activeScene_); });
}

void Engine::TearDownScene(Scene& scene) {
  const bool alreadyGoing = scene.tearingDown_;
  scene.tearingDown_ = true;
  // By index: roots are only ever appended while the scene goes (objects made by its destroy hooks
  // are marked and go with it); none is taken out until it is freed below.
  for (std::size_t i = 0; i < scene.roots_.size(); ++i) {
    TearDownTree(*scene.roots_[i]);
  }
  routines_.Collect();  // before the owners' memory goes
  scene.roots_.clear();
  scene.tearingDown_ = alreadyGoing;
}

// ---------------------------------------------------------------------------------------- delayed calls

void Engine::ScheduleCall(Component& owner, std::function<void()> call, float seconds) {
  if (owner.IsInert()) {
    Log::Warning("Delayed call not scheduled: its component was stopped by a set-up error");
    return;
  }
  delayedCalls_.push_back({Ref<Component>(owner), std::move(call), clock_.Time() + static_cast<double>(seconds)});
}

void Engine::CancelCalls(const Component& owner) {
  for (DelayedCall& call : delayedCalls_) {
    if (call.owner.Get() == &owner) {
      call.owner.Reset();
    }
  }
}

// ----------------------------------------------------------------------------------------------- frame

template <class Tick>
void Engine::TickSystems(Tick tick) {
  // By index: a system may add another while it ticks.
  for (std::size_t i = 0; i < systems_.size(); ++i) {
    EngineSystem& system = *systems_[i];
    GuardGameCode([&] { tick(system); });
  }
}

void Engine::RunFrame(float realSeconds) {
  {
    const ScopedCount frame(frameDepth_);
    clock_.BeginFrame(realSeconds);
    Log::SetFrame(clock_.FrameCount());
    routines_.SetClock(clock_.Time(), clock_.FrameCount());

    TickSystems([](EngineSystem& system) { system.PollInput(); });
    RunFirstFrameHooks();
    RunPhysics();
    Dispatch(frameHooks_);
    routines_.ResumeDue();
    RunDelayedCalls();
    TickSystems([this](EngineSystem& system) { system.Animate(clock_.DeltaTime()); });
    Dispatch(lateHooks_);
    TickSystems([](EngineSystem& system) { system.Present(); });
    routines_.ResumeEndOfFrame();
    RunDestroys();
  }
  if (!pendingSceneLoad_.empty()) {
    SwapScene(std::exchange(pendingSceneLoad_, {}));
  }
}

void Engine::RunFirstFrameHooks() {
  const std::size_t count = pendingStart_.Size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* component = pendingStart_.At(i).component;
    if (component != nullptr && component->lifecycle_.Created() && !component->lifecycle_.dying &&
        component->IsActiveAndEnabled()) {
      StartComponent(*component);
    }
  }
}

void Engine::RunPhysics() {
  while (clock_.TakePhysicsStep()) {
    Dispatch(physicsHooks_);
    TickSystems([](EngineSystem& system) { system.PhysicsStep(FrameClock::kFixedStep); });
  }
}

void Engine::Dispatch(const HookList& list) {
  // Components added during the pass wait for the next frame; removed ones are cleared, not erased,
  // and the list is never compacted while a pass is on it. An entry is read at its turn, so a hook
  // that disables, deactivates or destroys a component later in the list keeps its call from running.
  // The whole pass counts as game code: between two hooks only this loop runs.
  const ScopedCount dispatching(dispatchDepth_);
  const ScopedCount running(gameCodeDepth);
  const std::size_t count = list.Size();
  for (std::size_t i = 0; i < count; ++i) {
    list.PrefetchAhead(i);
    const HookList::Entry entry = list.At(i);
    assert(entry.component == nullptr || (entry.call != nullptr) == entry.component->CanRunFrameHooks());
    if (entry.call != nullptr) {
      GuardCountedGameCode([&entry] { entry.call(*entry.component); });
    }
  }
}

void Engine::RunDelayedCalls() {
  const double now = clock_.Time();
  const std::size_t count = delayedCalls_.size();
  bool anyDone = false;
  for (std::size_t i = 0; i < count; ++i) {
    if (delayedCalls_[i].dueTime > now) {
      continue;
    }
    anyDone = true;
    // Moved out first: the call may schedule more calls and grow the list.
    std::function<void()> call = std::move(delayedCalls_[i].call);
    const Component* owner = std::exchange(delayedCalls_[i].owner, {}).Get();
    if (owner != nullptr && !owner->IsInert() && call) {
      GuardGameCode(call);
    }
  }
  if (anyDone || !delayedCalls_.empty()) {
    std::erase_if(delayedCalls_, [](const DelayedCall& call) { return !call.owner; });
  }
}

void Engine::RunDestroys() {
  const double now = clock_.Time();
  for (DelayedDestroy& delayed : delayedDestroys_) {
    if (delayed.dueTime <= now && delayed.object) {
      Destroy(*delayed.object);
      delayed.object.Reset();
    }
  }
  std::erase_if(delayedDestroys_, [](const DelayedDestroy& delayed) { return !delayed.object; });

  // Destroy hooks may destroy more; keep going until nothing is pending.
  while (!pendingObjectDestroys_.empty() || !pendingComponentDestroys_.empty()) {
    DestroyPendingComponents();
    DestroyPendingObjects();
  }
  ApplyDeferredReparents();
  routines_.Collect();  // routines that finished or were stopped in this frame
  CompactHookLists();
}

void Engine::CompactHookLists() {
  if (dispatchDepth_ > 0) {
    return;  // a pass is walking them; the next frame end compacts
  }
  for (HookList* list : {&pendingStart_, &frameHooks_, &lateHooks_, &physicsHooks_}) {
    list->Compact();
  }
}

// ----------------------------------------------------------------------------------------- application

// Every component that may hear an application hook, as they were before the first of them runs.
template <class Hook>
void Engine::TellEveryComponent(Hook hook) {
  std::vector<Ref<Component>> targets;
  ForEachObject([&targets](SceneObject& object) {
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
      targets.emplace_back(object.ComponentAt(i));
    }
  });
  for (const Ref<Component>& ref : targets) {
    Component* component = ref.Get();
    if (component != nullptr && component->IsCreated() && !component->IsInert() && !component->IsDestroying()) {
      GuardGameCode([&] { hook(*component); });
    }
  }
}

void Engine::RunQuitHooks() {
  if (!std::exchange(quitHooksRan_, true)) {
    TellEveryComponent([](Component& component) { component.OnApplicationQuit(); });
  }
}

void Engine::SetApplicationPaused(bool paused) {
  clock_.SetPaused(paused);
  TellEveryComponent([paused](Component& component) { component.OnApplicationPause(paused); });
}

}  // namespace jg
