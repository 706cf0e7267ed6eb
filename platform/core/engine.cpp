#include "platform/core/engine.h"

#include <algorithm>
#include <cassert>
#include <exception>

#include "platform/core/component.h"
#include "platform/core/log.h"
#include "platform/core/setup_error.h"

namespace jg {
namespace {

Engine* currentEngine = nullptr;

// Hooks are game code: an exception in one is logged and play goes on.
template <class Call>
bool RunGuarded(Call call) {
  try {
    call();
    return true;
  } catch (const SetupError& error) {
    Log::Exception(error.what());
    return false;
  } catch (const std::exception& error) {
    Log::Exception(error.what());
    return true;
  }
}

void EraseOne(std::vector<Component*>& list, const Component* component) {
  const auto it = std::find(list.begin(), list.end(), component);
  if (it != list.end()) {
    *it = nullptr;
  }
}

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
  // Tear the scenes down while the engine is still the current one: destroy hooks may reach it.
  for (Scene* scene : {activeScene_.get(), persistentScene_.get()}) {
    for (std::size_t i = 0; i < scene->RootCount(); ++i) {
      TearDownObject(scene->Root(i));
    }
  }
  routines_.StopAll();
  routines_.Collect();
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
  for (const auto& system : systems_) {
    system->BeforeSceneUnload();
  }
  for (std::size_t i = 0; i < activeScene_->RootCount(); ++i) {
    TearDownObject(activeScene_->Root(i));
  }
  routines_.Collect();
  CompactHookLists();
  activeScene_ = std::make_unique<Scene>(*this, name);
  ConstructionScope construction(*this);
  sceneBuilders_.at(name)(*activeScene_);
}

// --------------------------------------------------------------------------------------------- objects

SceneObject& Engine::CreateObject(std::string name, SceneObject* parent) {
  if (parent == nullptr) {
    return activeScene_->CreateRoot(std::move(name));
  }
  auto child = std::make_unique<SceneObject>(*this, *parent->scene_, std::move(name));
  child->parent_ = parent;
  child->activeInHierarchy_ = parent->activeInHierarchy_;
  parent->children_.push_back(std::move(child));
  return *parent->children_.back();
}

SceneObject& Engine::Instantiate(const Template& recipe, Vector3 position, SceneObject* parent) {
  ConstructionScope construction(*this);
  SceneObject& root = CreateObject(recipe.name, parent);
  root.SetPosition(position);
  if (recipe.build) {
    recipe.build(root);
  }
  return root;
}

void Engine::Destroy(SceneObject& object, float delaySeconds) {
  if (delaySeconds > 0.0f) {
    delayedDestroys_.push_back({Ref<SceneObject>(object), clock_.Time() + static_cast<double>(delaySeconds)});
    return;
  }
  if (!object.destroyRequested_) {
    object.destroyRequested_ = true;
    pendingObjectDestroys_.emplace_back(object);
  }
}

void Engine::Destroy(Component& component) {
  if (!component.destroyRequested_) {
    component.destroyRequested_ = true;
    pendingComponentDestroys_.push_back(&component);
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
  std::unique_ptr<SceneObject> moved = root->scene_->DetachRoot(*root);
  root->SetSceneRecursive(*persistentScene_);
  persistentScene_->AdoptRoot(std::move(moved));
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
  component.objectActive_ = component.Object().ActiveInHierarchy();
  const HookSet& hooks = component.hooks_;
  if (hooks.firstFrame || hooks.frame || hooks.lateFrame || hooks.physicsStep) {
    pendingStart_.push_back(&component);
  } else {
    component.started_ = true;
  }
  if (hooks.frame) frameHooks_.push_back(&component);
  if (hooks.lateFrame) lateHooks_.push_back(&component);
  if (hooks.physicsStep) physicsHooks_.push_back(&component);

  if (!component.Object().ActiveInHierarchy()) {
    return;  // created at its object's first activation
  }
  if (constructionDepth_ > 0) {
    pendingCreate_.push_back(&component);
  } else {
    ActivateComponent(component);
  }
}

// Creation hook on first activation, then the enabled hook, as one step per component.
void Engine::ActivateComponent(Component& component) {
  if (component.destroyRequested_ && component.created_) {
    return;
  }
  if (!component.created_) {
    component.created_ = true;
    RunGuarded([&] { component.OnCreate(); });
  }
  if (component.IsActiveAndEnabled()) {
    RunGuarded([&] { component.OnEnabled(); });
  }
}

void Engine::OnObjectActivated(SceneObject& object) {
  for (const auto& each : object.components_) {
    each->objectActive_ = true;
  }
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    Component& component = *object.components_[i];
    if (constructionDepth_ > 0 && !component.created_) {
      pendingCreate_.push_back(&component);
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
    Component& component = *object.components_[i];
    if (component.created_ && component.enabled_ && !component.inert_) {
      RunGuarded([&] { component.OnDisabled(); });
    }
    routines_.StopOwnedBy(&component);
  }
}

void Engine::OnComponentEnabledChanged(Component& component) {
  if (!component.created_ || !component.Object().ActiveInHierarchy() || component.inert_) {
    return;
  }
  if (component.enabled_) {
    RunGuarded([&] { component.OnEnabled(); });
  } else {
    RunGuarded([&] { component.OnDisabled(); });
  }
}

void Engine::FlushPendingCreates() {
  // Creation hooks may build more objects; those run at once, outside the construction scope.
  std::vector<Component*> batch;
  batch.swap(pendingCreate_);
  for (Component* component : batch) {
    if (component->Object().ActiveInHierarchy() && !component->created_) {
      ActivateComponent(*component);
    }
  }
}

Engine::ConstructionScope::~ConstructionScope() {
  if (--engine_.constructionDepth_ == 0) {
    engine_.FlushPendingCreates();
  }
}

void Engine::ScheduleCall(const Component& owner, std::function<void()> call, float seconds) {
  delayedCalls_.push_back({&owner, owner.LifeToken(), std::move(call), clock_.Time() + static_cast<double>(seconds)});
}

void Engine::CancelCalls(const Component& owner) {
  for (DelayedCall& call : delayedCalls_) {
    if (call.owner == &owner) {
      call.ownerLifetime.reset();
    }
  }
}

// ----------------------------------------------------------------------------------------------- frame

void Engine::RunFrame(float realSeconds) {
  clock_.BeginFrame(realSeconds);
  Log::SetFrame(clock_.FrameCount());
  routines_.SetClock(clock_.Time(), clock_.FrameCount());

  for (const auto& system : systems_) system->PollInput();
  RunFirstFrameHooks();
  RunPhysics();
  Dispatch(frameHooks_, [](Component& c) { c.OnFrame(); });
  routines_.ResumeDue();
  RunDelayedCalls();
  for (const auto& system : systems_) system->Animate(clock_.DeltaTime());
  Dispatch(lateHooks_, [](Component& c) { c.OnLateFrame(); });
  for (const auto& system : systems_) system->Present();
  routines_.ResumeEndOfFrame();
  RunDestroys();
  if (!pendingSceneLoad_.empty()) {
    SwapScene(std::exchange(pendingSceneLoad_, {}));
  }
}

void Engine::RunFirstFrameHooks() {
  const std::size_t count = pendingStart_.size();
  bool anyStarted = false;
  for (std::size_t i = 0; i < count; ++i) {
    Component* component = pendingStart_[i];
    if (component == nullptr || !component->created_ || !component->IsActiveAndEnabled()) {
      continue;
    }
    pendingStart_[i] = nullptr;
    anyStarted = true;
    component->started_ = true;
    if (component->hooks_.firstFrame && !RunGuarded([&] { component->OnFirstFrame(); })) {
      // A set-up error leaves the component inert: no further hooks, no routines.
      component->inert_ = true;
      routines_.StopOwnedBy(component);
    }
  }
  if (anyStarted) {
    std::erase(pendingStart_, nullptr);
  }
}

void Engine::RunPhysics() {
  while (clock_.TakePhysicsStep()) {
    Dispatch(physicsHooks_, [](Component& c) { c.OnPhysicsStep(); });
    for (const auto& system : systems_) system->PhysicsStep(FrameClock::kFixedStep);
  }
}

template <class Hook>
void Engine::Dispatch(std::vector<Component*>& list, Hook hook) {
  // Components added during the pass wait for the next frame; removed ones are nulled, not erased.
  const std::size_t count = list.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* component = list[i];
    if (component != nullptr && component->CanRunFrameHooks()) {
      RunGuarded([&] { hook(*component); });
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
    const bool ownerAlive = delayedCalls_[i].ownerLifetime && delayedCalls_[i].ownerLifetime->alive;
    delayedCalls_[i].ownerLifetime.reset();
    if (ownerAlive && call) {
      RunGuarded(call);
    }
  }
  if (anyDone || !delayedCalls_.empty()) {
    std::erase_if(delayedCalls_, [](const DelayedCall& call) { return !call.ownerLifetime || !call.ownerLifetime->alive; });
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
    std::vector<Component*> components;
    components.swap(pendingComponentDestroys_);
    for (Component* component : components) {
      SceneObject& owner = component->Object();
      TearDownComponent(*component);
      std::erase_if(owner.components_, [component](const auto& entry) { return entry.get() == component; });
    }
    std::vector<Ref<SceneObject>> objects;
    objects.swap(pendingObjectDestroys_);
    for (const Ref<SceneObject>& ref : objects) {
      SceneObject* object = ref.Get();
      if (object == nullptr) {
        continue;  // went with a destroyed parent
      }
      TearDownObject(*object);
      if (object->parent_ != nullptr) {
        std::erase_if(object->parent_->children_, [object](const auto& entry) { return entry.get() == object; });
      } else {
        std::unique_ptr<SceneObject> detached = object->scene_->DetachRoot(*object);
      }
    }
  }
  routines_.Collect();
  CompactHookLists();
}

// Runs the disabled and destroyed hooks of a tree, children first, and cuts every link to it.
void Engine::TearDownObject(SceneObject& object) {
  for (std::size_t i = 0; i < object.children_.size(); ++i) {
    TearDownObject(*object.children_[i]);
  }
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    TearDownComponent(*object.components_[i]);
  }
  object.lifetime_->alive = false;
}

void Engine::TearDownComponent(Component& component) {
  if (!component.lifetime_->alive) {
    return;
  }
  if (component.created_) {
    if (component.IsActiveAndEnabled()) {
      RunGuarded([&] { component.OnDisabled(); });
    }
    RunGuarded([&] { component.OnDestroyed(); });
  }
  component.lifetime_->alive = false;
  routines_.StopOwnedBy(&component);
  Unregister(component);
}

void Engine::Unregister(Component& component) {
  EraseOne(pendingStart_, &component);
  EraseOne(pendingCreate_, &component);
  if (component.hooks_.frame) EraseOne(frameHooks_, &component);
  if (component.hooks_.lateFrame) EraseOne(lateHooks_, &component);
  if (component.hooks_.physicsStep) EraseOne(physicsHooks_, &component);
  hookListsDirty_ = true;
}

void Engine::CompactHookLists() {
  if (!hookListsDirty_) {
    return;
  }
  for (auto* list : {&pendingStart_, &pendingCreate_, &frameHooks_, &lateHooks_, &physicsHooks_}) {
    std::erase(*list, nullptr);
  }
  hookListsDirty_ = false;
}

// ----------------------------------------------------------------------------------------- application

void Engine::RunQuitHooks() {
  if (quitHooksRan_) {
    return;
  }
  quitHooksRan_ = true;
  ForEachObject([](SceneObject& object) {
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
      Component& component = object.ComponentAt(i);
      if (component.IsCreated() && !component.IsInert()) {
        RunGuarded([&] { component.OnApplicationQuit(); });
      }
    }
  });
}

void Engine::SetApplicationPaused(bool paused) {
  paused_ = paused;
  ForEachObject([paused](SceneObject& object) {
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
      Component& component = object.ComponentAt(i);
      if (component.IsCreated() && !component.IsInert()) {
        RunGuarded([&] { component.OnApplicationPause(paused); });
      }
    }
  });
}

}  // namespace jg
