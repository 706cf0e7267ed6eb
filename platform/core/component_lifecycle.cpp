// The engine's side of a component's life: each transition of ComponentLifecycle, written once, and
// the activation changes of objects that lead to them. The frame loop in engine.cpp only asks for
// them.

#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/game_code_guard.h"

namespace jg {

void Engine::OnComponentAttached(Component& component) {
  SceneObject& object = component.Object();
  component.objectActive_ = object.ActiveInHierarchy();
  if (object.destroyRequested_) {
    // Added to an object on its way out: never created, never listed, freed with the object.
    MarkDying(component);
    return;
  }
  const HookTable& hooks = *component.hooks_;
  if (hooks.AnyFrameHook()) {
    pendingStart_.Add(component);
  }
  if (hooks.frame != nullptr) frameHooks_.Add(component);
  if (hooks.lateFrame != nullptr) lateHooks_.Add(component);
  if (hooks.physicsStep != nullptr) physicsHooks_.Add(component);

  if (object.ActiveInHierarchy()) {
    ActivateOrDefer(component);
  }  // otherwise created at its object's first activation
}

// Inside a construction scope creation waits until the scope ends, so that builders wire fields first.
void Engine::ActivateOrDefer(Component& component) {
  if (constructionDepth_ > 0 && !component.lifecycle_.Created()) {
    pendingCreate_.emplace_back(component);
  } else {
    ActivateComponent(component);
  }
}

// The creation hook on first activation, then the enabled hook, as one step per component.
void Engine::ActivateComponent(Component& component) {
  ComponentLifecycle& life = component.lifecycle_;
  if (life.dying) {
    return;
  }
  if (life.phase == LifecyclePhase::Attached) {
    life.phase = LifecyclePhase::Created;
    GuardGameCode([&component] { component.OnCreate(); });
  }
  EnableIfDue(component);
}

void Engine::EnableIfDue(Component& component) {
  ComponentLifecycle& life = component.lifecycle_;
  if (life.enabledNotified || !life.Created() || life.dying || !component.IsActiveAndEnabled() ||
      !component.lifetime_->alive) {
    return;
  }
  // Noted before the call: a hook that disables its own component gets its OnDisabled right away.
  life.enabledNotified = true;
  GuardGameCode([&component] { component.OnEnabled(); });
}

void Engine::DisableIfDue(Component& component, bool tearingDown) {
  ComponentLifecycle& life = component.lifecycle_;
  if (!life.enabledNotified) {
    return;
  }
  if (!tearingDown && component.enabled_ && component.objectActive_) {
    return;  // still enabled on an active object (an inert component keeps its pairing until then)
  }
  life.enabledNotified = false;
  GuardGameCode([&component] { component.OnDisabled(); });
}

// The first-frame hook, once, before the component's first frame hook. A set-up error it throws
// leaves the component inert.
void Engine::StartComponent(Component& component) {
  pendingStart_.Remove(component);
  component.lifecycle_.phase = LifecyclePhase::Started;
  RefreshHookCalls(component);
  if (component.hooks_->firstFrame &&
      GuardGameCode([&component] { component.OnFirstFrame(); }) == GuardOutcome::SetupFailed) {
    MakeInert(component);
  }
}

// No further hooks, no routines, no delayed calls. Its OnDisabled is still owed, and comes when it
// is disabled, deactivated or destroyed.
void Engine::MakeInert(Component& component) {
  component.lifecycle_.inert = true;
  RefreshHookCalls(component);
  routines_.StopOwnedBy(&component);
  CancelCalls(component);
}

// From now on the component gets no frame, physics, trigger or visibility hooks.
void Engine::MarkDying(Component& component) {
  if (!std::exchange(component.lifecycle_.dying, true)) {
    RefreshHookCalls(component);
  }
}

void Engine::RefreshHookCalls(Component& component) {
  const bool runnable = component.CanRunFrameHooks();
  frameHooks_.SetRunnable(component, runnable);
  lateHooks_.SetRunnable(component, runnable);
  physicsHooks_.SetRunnable(component, runnable);
}

void Engine::TearDownComponent(Component& component) {
  ComponentLifecycle& life = component.lifecycle_;
  if (life.phase == LifecyclePhase::TearingDown || life.phase == LifecyclePhase::TornDown) {
    return;
  }
  MarkDying(component);
  if (life.Created()) {
    life.phase = LifecyclePhase::TearingDown;
    DisableIfDue(component, true);
    GuardGameCode([&component] { component.OnDestroyed(); });
  }
  life.phase = LifecyclePhase::TornDown;
  component.lifetime_->alive = false;  // its routines and delayed calls end with this
  Unregister(component);
}

void Engine::OnObjectActivated(SceneObject& object) {
  for (const auto& each : object.components_) {
    each->objectActive_ = true;
    RefreshHookCalls(*each);
  }
  // Components added by these hooks are activated as they are attached, so the walk stops at the
  // count it began with; components are only ever taken off objects at the frame end.
  const std::size_t count = object.components_.size();
  for (std::size_t i = 0; i < count && i < object.components_.size(); ++i) {
    if (!object.activeInHierarchy_) {
      return;  // a hook deactivated the object again; the rest stay as they were
    }
    ActivateOrDefer(*object.components_[i]);
  }
}

void Engine::OnObjectDeactivated(SceneObject& object) {
  for (const auto& each : object.components_) {
    each->objectActive_ = false;
    RefreshHookCalls(*each);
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
  RefreshHookCalls(component);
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
    if (component != nullptr && component->Object().ActiveInHierarchy() && !component->lifecycle_.Created()) {
      ActivateComponent(*component);
    }
  }
}

Engine::ConstructionScope::ConstructionScope(Engine& engine) : engine_(engine) {
  count_.emplace(engine.constructionDepth_);
}

Engine::ConstructionScope::~ConstructionScope() {
  count_.reset();
  if (engine_.constructionDepth_ == 0) {
    engine_.FlushPendingCreates();
  }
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

}  // namespace jg
