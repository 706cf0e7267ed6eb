#pragma once
// Component: a piece of behaviour on a scene object. The engine calls the lifecycle hooks below in the
// frame order documented in engine.h; a component overrides only the hooks it needs, and only those
// make the engine visit it.

#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "platform/core/component_lifecycle.h"
#include "platform/core/hook_list.h"
#include "platform/core/lifetime.h"
#include "platform/core/routine.h"

namespace jg {

class Collider;
class Engine;
class SceneObject;

// Which hooks a component type overrides, and for the frame hooks the call that runs its own
// override directly, worked out at compile time by AddComponent (one table per type).
struct HookTable {
  bool firstFrame = false;
  HookCall frame = nullptr;
  HookCall lateFrame = nullptr;
  HookCall physicsStep = nullptr;

  bool AnyFrameHook() const { return firstFrame || frame != nullptr || lateFrame != nullptr || physicsStep != nullptr; }
};

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component();

  // Lifecycle hooks, in the words the game's design uses.
  virtual void OnCreate() {}
  virtual void OnFirstFrame() {}
  virtual void OnFrame() {}
  virtual void OnLateFrame() {}
  virtual void OnPhysicsStep() {}
  virtual void OnEnabled() {}
  virtual void OnDisabled() {}
  virtual void OnDestroyed() {}
  virtual void OnTriggerEntered(Collider& /*other*/) {}
  virtual void OnBecameVisible() {}
  virtual void OnBecameInvisible() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

  SceneObject& Object() const { return *object_; }
  Engine& GetEngine() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, on an object that is active in the hierarchy, and not stopped by a set-up error.
  bool IsActiveAndEnabled() const;
  bool IsCreated() const { return lifecycle_.Created(); }
  bool IsInert() const { return lifecycle_.inert; }
  // Marked for destruction, on its own or with its object: from then on it gets no frame, physics,
  // trigger or visibility hooks, only its disabled and destroyed hooks at teardown.
  bool IsDestroying() const { return lifecycle_.dying; }
  // Whether hooks other than the frame ones (triggers, visibility, pause, quit) may reach it now.
  bool ReceivesHooks() const { return lifecycle_.Created() && !lifecycle_.dying && IsActiveAndEnabled(); }

  template <class T>
  T* GetComponent() const;

  // Timed routines owned by this component.
  void StartRoutine(Routine routine);
  void StopAllRoutines();

  // Runs one of this component's own operations once, after this many seconds of game time.
  template <class C>
  void Invoke(void (C::*operation)(), float seconds) {
    C* self = static_cast<C*>(this);
    ScheduleCall([self, operation] { (self->*operation)(); }, seconds);
  }
  // The same with the operation named at compile time: the scheduled call then holds only the
  // component, small enough for std::function to keep without the heap.
  template <auto Operation>
  void Invoke(float seconds) {
    using C = typename OperationOwner<decltype(Operation)>::type;
    C* self = static_cast<C*>(this);
    ScheduleCall([self] { (self->*Operation)(); }, seconds);
  }
  void CancelInvokes();

  const LifetimeToken& LifeToken() const { return lifetime_; }

 private:
  friend class Engine;
  friend class HookList;
  friend class SceneObject;

  template <class Operation>
  struct OperationOwner;
  template <class C>
  struct OperationOwner<void (C::*)()> {
    using type = C;
  };

  static constexpr std::uint32_t kNoSlot = std::numeric_limits<std::uint32_t>::max();

  void ScheduleCall(std::function<void()> call, float seconds);
  bool CanRunFrameHooks() const;

  SceneObject* object_ = nullptr;
  LifetimeToken lifetime_ = MakeLifetime();
  static constexpr HookTable kNoHooks{};
  const HookTable* hooks_ = &kNoHooks;
  ComponentLifecycle lifecycle_;
  bool enabled_ = true;
  // Its places in the engine's hook lists, so that leaving them is one store.
  std::uint32_t startSlot_ = kNoSlot;
  std::uint32_t frameSlot_ = kNoSlot;
  std::uint32_t lateSlot_ = kNoSlot;
  std::uint32_t physicsSlot_ = kNoSlot;
  // A copy of the object's active-in-hierarchy flag, kept so the per-frame check stays on this object.
  bool objectActive_ = false;
};

}  // namespace jg

#include "platform/core/scene_object.h"

namespace jg {

// Inline: these run for every component on every frame.
inline bool Component::IsActiveAndEnabled() const { return enabled_ && !lifecycle_.inert && objectActive_; }

inline bool Component::CanRunFrameHooks() const {
  return lifecycle_.Started() && !lifecycle_.dying && IsActiveAndEnabled();
}

template <class T>
T* Component::GetComponent() const {
  return object_->GetComponent<T>();
}

}  // namespace jg
