#include "platform/core/engine.h"

#include <algorithm>
#include <cassert>

#include "platform/core/component.h"
#include "platform/core/log.h"
#include "platform/core/game_code_guard.h"

namespace jg {
namespace {

Engine* currentEngine = nullptr;

void VisitTree(SceneObject& object, const std::function<void(SceneObject&)>& visit, bool includeInactive) {
  if (!includeInactive && !object.ActiveInHierarchy()) {
    return;
  }
  visit(object);
  for (std::size_t i = 0; i < object.ChildCount(); ++i) {
    VisitTree(object.Child(i), visit, includeInactive);
  }
}

}  // namespace

Engine::Engine(EngineConfig config)
    : config_(config),
      random_(config.seed),
      activeScene_(std::make_unique<Scene>(*this, "Untitled")),
      persistentScene_(std::make_unique<Scene>(*this, "DontDestroyOnLoad")) {
  assert(currentEngine == nullptr && "one engine at a time");
  currentEngine = this;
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

void Engine::RegisterScene(std::string name, SceneBuilder builder) { sceneBuilders_[std::move(name)] = std::move(builder); }

bool Engine::LoadScene(std::string_view name) {
  if (MustDeferSceneLoad()) {
    // Swapping now would free the objects whose hooks are running, and the lists being walked.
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

// --------------------------------------------------------------------------------------------- objects

SceneObject& Engine::CreateObject(std::string name, SceneObject* parent) {
  if (parent == nullptr) {
    return activeScene_->CreateRoot(std::move(name));
  }
  auto child = std::make_unique<SceneObject>(*this, *parent->scene_, std::move(name));
  child->parent_ = parent;
  child->activeInHierarchy_ = parent->activeInHierarchy_;
  // Made under an object on its way out: it goes with it, and none of its hooks will run.
  child->destroyRequested_ = parent->destroyRequested_;
  parent->children_.push_back(std::move(child));
  return *parent->children_.back();
}

SceneObject& Engine::Instantiate(const Template& recipe, Vector3 position, SceneObject* parent) {
  ConstructionScope construction(*this);
  SceneObject& root = CreateObject(recipe.name, parent);
  root.SetPosition(position);
  if (recipe.build) {
    // Game code calls this from its own hooks; what the recipe throws is theirs to see. It counts as
    // game code all the same, so a scene load it asks for waits.
    const ScopedCount building(gameCodeDepth);
    recipe.build(root);
  }
  return root;
}

void Engine::Destroy(SceneObject& object, float delaySeconds) {
  if (delaySeconds > 0.0f) {
    delayedDestroys_.push_back({Ref<SceneObject>(object), clock_.Time() + static_cast<double>(delaySeconds)});
    return;
  }
  if (object.destroyRequested_) {
    return;  // already going, on its own or with an ancestor, which it cannot leave any more
  }
  MarkForDestruction(object);
  pendingObjectDestroys_.emplace_back(object);
}

void Engine::Destroy(Component& component) {
  if (!component.destroyRequested_) {
    component.destroyRequested_ = true;
    component.dying_ = true;
    pendingComponentDestroys_.emplace_back(component);
  }
}

// Marks a tree, so that dispatch skips it from now on and finds do not see it.
void Engine::MarkForDestruction(SceneObject& object) {
  object.destroyRequested_ = true;
  for (const auto& component : object.components_) {
    component->dying_ = true;
  }
  for (const auto& child : object.children_) {
    MarkForDestruction(*child);
  }
}

void Engine::DontDestroyOnLoad(SceneObject& object) {
  SceneObject* root = &object;
  while (root->parent_ != nullptr) {
    root = root->parent_;
  }
  if (root->scene_ == persistentScene_.get()) {
    return;
  }
  if (root->destroyRequested_) {
    Log::Warning("DontDestroyOnLoad ignored: " + root->Name() + " is being destroyed");
    return;
  }
  std::unique_ptr<SceneObject> moved = root->scene_->DetachRoot(*root);
  root->SetSceneRecursive(*persistentScene_);
  persistentScene_->AdoptRoot(std::move(moved));
}

void Engine::DeferReparent(SceneObject& object, SceneObject* parent) {
  deferredReparents_.push_back({Ref<SceneObject>(object), Ref<SceneObject>(parent), parent == nullptr});
}

// After the destroys: a marked object is gone by now and its move with it; one whose new parent went
// stays where it is.
void Engine::ApplyDeferredReparents() {
  std::vector<DeferredReparent> moves;
  moves.swap(deferredReparents_);
  for (const DeferredReparent& move : moves) {
    SceneObject* object = move.object.Get();
    if (object == nullptr) {
      continue;
    }
    if (move.toRoot || move.parent) {
      object->SetParent(move.parent.Get());
    } else {
      Log::Warning("Reparenting of " + object->Name() + " dropped: its new parent was destroyed");
    }
  }
}

void Engine::ForEachObject(const std::function<void(SceneObject&)>& visit, bool includeInactive) const {
  for (const Scene* scene : {activeScene_.get(), persistentScene_.get()}) {
    for (std::size_t i = 0; i < scene->RootCount(); ++i) {
      VisitTree(scene->Root(i), visit, includeInactive);
    }
  }
}

SceneObject* Engine::Find(std::string_view name) const {
  SceneObject* found = nullptr;
  ForEachObject([&](SceneObject& object) {
    if (found == nullptr && !object.IsDestroyRequested() && object.Name() == name) {
      found = &object;
    }
  });
  return found;
}

SceneObject* Engine::FindWithTag(std::string_view tag) const {
  SceneObject* found = nullptr;
  ForEachObject([&](SceneObject& object) {
    if (found == nullptr && !object.IsDestroyRequested() && object.Tag() == tag) {
      found = &object;
    }
  });
  return found;
}

std::vector<SceneObject*> Engine::FindAllWithTag(std::string_view tag) const {
  std::vector<SceneObject*> found;
  ForEachObject([&](SceneObject& object) {
    if (!object.IsDestroyRequested() && object.Tag() == tag) {
      found.push_back(&object);
    }
  });
  return found;
}

// ---------------------------------------------------------------------------------- component upkeep

void Engine::OnComponentAttached(Component& component) {
  SceneObject& object = component.Object();
  component.objectActive_ = object.ActiveInHierarchy();
  if (object.destroyRequested_) {
    // Added to an object on its way out: never created, never listed, freed with the object.
    component.dying_ = true;
    component.started_ = true;
    return;
  }
  const HookSet& hooks = component.hooks_;
  if (hooks.firstFrame || hooks.frame || hooks.lateFrame || hooks.physicsStep) {
    pendingStart_.Add(component);
  } else {
    component.started_ = true;
  }
  if (hooks.frame) frameHooks_.Add(component);
  if (hooks.lateFrame) lateHooks_.Add(component);
  if (hooks.physicsStep) physicsHooks_.Add(component);

  if (!object.ActiveInHierarchy()) {
    return;  // created at its object's first activation
  }
  if (constructionDepth_ > 0) {
    pendingCreate_.emplace_back(component);
  } else {
    ActivateComponent(component);
  }
}

// Creation hook on first activation, then the enabled hook, as one step per component.
void Engine::ActivateComponent(Component& component) {
  if (component.dying_) {
    return;
  }
  if (!component.created_) {
    component.created_ = true;
    GuardGameCode([&component] { component.OnCreate(); });
  }
  EnableIfDue(component);
}

void Engine::EnableIfDue(Component& component) {
  if (component.enabledNotified_ || !component.created_ || component.dying_ || !component.IsActiveAndEnabled() ||
      !component.lifetime_->alive) {
    return;
  }
  // Noted before the call: a hook that disables its own component gets its OnDisabled right away.
  component.enabledNotified_ = true;
  GuardGameCode([&component] { component.OnEnabled(); });
}

void Engine::DisableIfDue(Component& component, bool tearingDown) {
  if (!component.enabledNotified_) {
    return;
  }
  if (!tearingDown && component.enabled_ && component.objectActive_) {
    return;  // still enabled on an active object (an inert component keeps its pairing until then)
  }
  component.enabledNotified_ = false;
  GuardGameCode([&component] { component.OnDisabled(); });
}

void Engine::OnObjectActivated(SceneObject& object) {
  for (const auto& each : object.components_) {
    each->objectActive_ = true;
  }
  // Components added by these hooks are activated as they are attached, so the walk stops at the
  // count it began with; components are only ever taken off objects at the frame end.
  const std::size_t count = object.components_.size();
  for (std::size_t i = 0; i < count && i < object.components_.size(); ++i) {
    if (!object.activeInHierarchy_) {
      return;  // a hook deactivated the object again; the rest stay as they were
    }
    Component& component = *object.components_[i];
    if (constructionDepth_ > 0 && !component.created_) {
      pendingCreate_.emplace_back(component);
    } else {
      ActivateComponent(component);
    }
  }
}

void Engine::OnObjectDeactivated(SceneObject& object) {
  for (const auto& each : object.components_) {
    each->objectActive_ = false;
  }
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    if (object.activeInHierarchy_) {
      return;  // a hook activated the object again
    }
    Component& component = *object.components_[i];
    // Stopped before the hook: an OnDisabled that turns the object back on keeps what its new
    // OnEnabled starts.
    routines_.StopOwnedBy(&component);
    DisableIfDue(component, false);
  }
}

void Engine::OnComponentEnabledChanged(Component& component) {
  if (component.enabled_) {
    EnableIfDue(component);
  } else {
    DisableIfDue(component, false);
  }
}

void Engine::FlushPendingCreates() {
  // Creation hooks may build more objects; those run at once, outside the construction scope.
  std::vector<Ref<Component>> batch;
  batch.swap(pendingCreate_);
  for (const Ref<Component>& ref : batch) {
    Component* component = ref.Get();
    if (component != nullptr && component->Object().ActiveInHierarchy() && !component->created_) {
      ActivateComponent(*component);
    }
  }
}

Engine::ConstructionScope::~ConstructionScope() {
  if (--engine_.constructionDepth_ == 0) {
    engine_.FlushPendingCreates();
  }
}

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
    Dispatch(frameHooks_, [](Component& c) { c.OnFrame(); });
    routines_.ResumeDue();
    RunDelayedCalls();
    TickSystems([this](EngineSystem& system) { system.Animate(clock_.DeltaTime()); });
    Dispatch(lateHooks_, [](Component& c) { c.OnLateFrame(); });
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
    Component* component = pendingStart_.At(i);
    if (component == nullptr || !component->created_ || component->dying_ || !component->IsActiveAndEnabled()) {
      continue;
    }
    pendingStart_.Remove(*component);
    component->started_ = true;
    if (component->hooks_.firstFrame &&
        GuardGameCode([component] { component->OnFirstFrame(); }) == GuardOutcome::SetupFailed) {
      // A set-up error leaves the component inert: no further hooks, no routines. Its OnDisabled is
      // still owed, and comes when it is disabled, deactivated or destroyed.
      component->inert_ = true;
      routines_.StopOwnedBy(component);
      CancelCalls(*component);
    }
  }
}

void Engine::RunPhysics() {
  while (clock_.TakePhysicsStep()) {
    Dispatch(physicsHooks_, [](Component& c) { c.OnPhysicsStep(); });
    TickSystems([](EngineSystem& system) { system.PhysicsStep(FrameClock::kFixedStep); });
  }
}

template <class Hook>
void Engine::Dispatch(HookList& list, Hook hook) {
  // Components added during the pass wait for the next frame; removed ones are cleared, not erased,
  // and the list is never compacted while a pass is on it.
  const ScopedCount dispatching(dispatchDepth_);
  const std::size_t count = list.Size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* component = list.At(i);
    if (component != nullptr && component->CanRunFrameHooks()) {
      GuardGameCode([&] { hook(*component); });  // inside the frame: no hook depth to keep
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

void Engine::DestroyPendingComponents() {
  std::vector<Ref<Component>> batch;
  batch.swap(pendingComponentDestroys_);
  std::vector<Ref<SceneObject>> owners;
  for (const Ref<Component>& ref : batch) {
    if (Component* component = ref.Get()) {
      owners.emplace_back(component->Object());
      TearDownComponent(*component);
    }
  }
  routines_.Collect();  // before the components' memory goes
  // One sweep per object, however many of its components went.
  for (const Ref<SceneObject>& ref : owners) {
    if (SceneObject* owner = ref.Get()) {
      std::erase_if(owner->components_, [](const auto& entry) { return entry->tornDown_; });
    }
  }
}

void Engine::DestroyPendingObjects() {
  std::vector<Ref<SceneObject>> batch;
  batch.swap(pendingObjectDestroys_);
  std::vector<Ref<SceneObject>> parents;
  std::vector<Scene*> scenes;
  for (const Ref<SceneObject>& ref : batch) {
    SceneObject* object = ref.Get();
    if (object == nullptr) {
      continue;  // went with a destroyed parent
    }
    if (object->parent_ != nullptr) {
      parents.emplace_back(*object->parent_);
    } else if (std::find(scenes.begin(), scenes.end(), object->scene_) == scenes.end()) {
      scenes.push_back(object->scene_);
    }
    TearDownTree(*object);
  }
  routines_.Collect();  // before the objects' memory goes
  // Freed only now, each list swept once: erasing one by one would make a mass destroy quadratic.
  auto isGone = [](const std::unique_ptr<SceneObject>& entry) { return !entry->lifetime_->alive; };
  for (const Ref<SceneObject>& ref : parents) {
    if (SceneObject* parent = ref.Get()) {
      std::erase_if(parent->children_, isGone);
    }
  }
  for (Scene* scene : scenes) {
    std::erase_if(scene->roots_, isGone);
  }
}

// Runs the disabled and destroyed hooks of a tree, children first, and cuts every link to it.
void Engine::TearDownTree(SceneObject& root) {
  if (!root.destroyRequested_) {
    MarkForDestruction(root);  // a scene going as a whole; destroyed trees were marked when asked
  }
  TearDownObject(root);
}

void Engine::TearDownObject(SceneObject& object) {
  if (!object.lifetime_->alive) {
    return;
  }
  // By index, and again until nothing new turns up: hooks may only append (a child made or moved under
  // an object that is being torn down is torn down too; moving one out waits until the destroys are done).
  std::size_t child = 0;
  std::size_t component = 0;
  while (child < object.children_.size() || component < object.components_.size()) {
    for (; child < object.children_.size(); ++child) {
      TearDownObject(*object.children_[child]);
    }
    for (; component < object.components_.size(); ++component) {
      TearDownComponent(*object.components_[component]);
    }
  }
  object.lifetime_->alive = false;
}

void Engine::TearDownComponent(Component& component) {
  if (component.tornDown_) {
    return;
  }
  component.tornDown_ = true;
  component.dying_ = true;
  if (component.created_) {
    DisableIfDue(component, true);
    GuardGameCode([&component] { component.OnDestroyed(); });
  }
  component.lifetime_->alive = false;  // its routines and delayed calls end with this
  Unregister(component);
}

void Engine::Unregister(Component& component) {
  pendingStart_.Remove(component);
  frameHooks_.Remove(component);
  lateHooks_.Remove(component);
  physicsHooks_.Remove(component);
}

void Engine::Forget(Component& component) {
  component.lifetime_->alive = false;
  Unregister(component);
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

// A snapshot of every component that may hear an application hook, taken before any of them runs.
void Engine::CollectHookTargets(std::vector<Ref<Component>>& targets) const {
  ForEachObject([&targets](SceneObject& object) {
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
      targets.emplace_back(object.ComponentAt(i));
    }
  });
}

void Engine::RunQuitHooks() {
  if (quitHooksRan_) {
    return;
  }
  quitHooksRan_ = true;
  std::vector<Ref<Component>> targets;
  CollectHookTargets(targets);
  for (const Ref<Component>& ref : targets) {
    Component* component = ref.Get();
    if (component != nullptr && component->IsCreated() && !component->IsInert() && !component->IsDestroying()) {
      GuardGameCode([component] { component->OnApplicationQuit(); });
    }
  }
}

void Engine::SetApplicationPaused(bool paused) {
  clock_.SetPaused(paused);
  std::vector<Ref<Component>> targets;
  CollectHookTargets(targets);
  for (const Ref<Component>& ref : targets) {
    Component* component = ref.Get();
    if (component != nullptr && component->IsCreated() && !component->IsInert() && !component->IsDestroying()) {
      GuardGameCode([component, paused] { component->OnApplicationPause(paused); });
    }
  }
}

}  // namespace jg
