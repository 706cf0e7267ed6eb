#pragma once
// Engine: owns the scenes, the frame loop, the clock, the random generator, the routine scheduler and
// the systems of the other kinds.
//
// One frame, in this order:
//  1. input is polled;
//  2. first-frame hooks of components that have not had theirs;
//  3. physics: for every 0.02 s step owed, physics-step hooks, then the physics systems;
//  4. every-frame hooks, in creation order;
//  5. timed routines that are due, then delayed calls;
//  6. animators advance (their events fire here);
//  7. late hooks;
//  8. visibility pass and drawing;
//  9. end-of-frame routines;
// 10. destroys; a requested scene load swaps scenes here.
//
// Rules that hooks may rely on:
// - Every walk over children, components, roots or hook lists tolerates the hooks it calls creating,
//   destroying, reparenting, activating and deactivating objects. Hook lists and child activation
//   walk a snapshot (what was there when the walk began, each entry checked alive before its call);
//   teardown walks by index and only ever sees entries appended, because reparenting an object that
//   is marked for destruction waits until the destroys are done (an object moved under a marked one
//   goes with it).
//   A parent can never become its own descendant.
// - An object marked for destruction, with everything below it, gets no further frame, physics,
//   trigger or visibility hooks; its disabled and destroyed hooks still run at teardown.
// - Exactly one OnEnabled per activation, and one OnDisabled for each OnEnabled (a component left
//   inert by a failed set-up included).
// - Game code never throws out of a frame (see game_code_guard.h). Each routine resume and each
//   WaitUntil test is guarded on its own: a condition that throws ends its own routine, no other.
// - Deactivating an object stops its components' routines before their OnDisabled, so an OnDisabled
//   that turns the object back on keeps what its new OnEnabled starts.
// - LoadScene asked for while a frame runs, or by any game code (hooks, routines, delayed calls,
//   clicks, callbacks, scene builders), from inside a frame or between frames, is carried out at the
//   end of the frame (between frames: of the next one). Only code outside all game code, such as
//   start-up and tests, loads at once.
// - Every coroutine frame of a routine is freed before the memory of its owner, and of the owner of
//   any routine it awaits; a routine whose chain loses an owner ends as a whole.
// - A component left inert by a set-up error gets no hooks but its OnDisabled and OnDestroyed, no
//   routines and no delayed calls.
// - Pausing the application stops game time: routines' Seconds, delayed calls and everything else
//   timed in game time wait through the pause; real time goes on.
// - Every frame ends: its time is finite and non-negative whatever game code sets (see frame_clock.h),
//   and physics catches up by a bounded number of steps.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/core/frame_clock.h"
#include "platform/core/game_code_guard.h"
#include "platform/core/hook_list.h"
#include "platform/core/random.h"
#include "platform/core/ref.h"
#include "platform/core/routine_scheduler.h"
#include "platform/core/scoped_count.h"
#include "platform/core/scene.h"

namespace jg {

struct EngineConfig {
  std::uint64_t seed = 0;
  bool headless = true;
  bool developmentBuild = false;
};

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  ~Engine();

  // The engine of this process; there is one at a time.
  static Engine& Current();
  static Engine* CurrentOrNull();

  const EngineConfig& Config() const { return config_; }

  // Scenes.
  void RegisterScene(std::string name, SceneBuilder builder);
  bool LoadScene(std::string_view name);       // now outside frames and game code (start-up, tests); else at frame end
  bool LoadSceneAsync(std::string_view name);  // at the end of this frame
  Scene& ActiveScene() { return *activeScene_; }

  // Objects. Creating and instantiating inside a scene builder defers creation hooks until the
  // builder returns, so builders can wire fields first.
  SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
  SceneObject& Instantiate(const Template& recipe, Vector3 position, SceneObject* parent = nullptr);
  void Destroy(SceneObject& object, float delaySeconds = 0.0f);
  void Destroy(Component& component);
  void DontDestroyOnLoad(SceneObject& object);

  // Lookups see active objects only.
  SceneObject* Find(std::string_view name) const;
  SceneObject* FindWithTag(std::string_view tag) const;
  std::vector<SceneObject*> FindAllWithTag(std::string_view tag) const;
  template <class T>
  T* FindObjectOfType() const;
  template <class T>
  std::vector<T*> FindObjectsOfType() const;
  void ForEachObject(const std::function<void(SceneObject&)>& visit, bool includeInactive = false) const;

  // The frame.
  void RunFrame(float realSeconds);
  std::int64_t FrameCount() const { return clock_.FrameCount(); }
  void Quit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }
  void RunQuitHooks();
  void SetApplicationPaused(bool paused);

  FrameClock& Clock() { return clock_; }
  RandomGenerator& Rng() { return random_; }
  RoutineScheduler& Routines() { return routines_; }

  template <class T, class... Args>
  T& AddSystem(Args&&... args);
  template <class T>
  T* GetSystem() const;

  // Scoped deferral of creation hooks (used by scene builders and templates): creation hooks asked
  // for inside wait until the outermost scope ends.
  class ConstructionScope {
   public:
    explicit ConstructionScope(Engine& engine);
    ~ConstructionScope();
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;

   private:
    Engine& engine_;
    std::optional<ScopedCount> count_;
  };

 private:
  friend class Component;
  friend class SceneObject;

  struct DelayedCall {
    Ref<Component> owner;
    std::function<void()> call;
    double dueTime;
  };
  struct DelayedDestroy {
    Ref<SceneObject> object;
    double dueTime;
  };

  struct DeferredReparent {
    Ref<SceneObject> object;
    Ref<SceneObject> parent;  // empty with toRoot: to the scene root
    bool toRoot;
  };

  // The component lifecycle's transitions (component_lifecycle.cpp), called by SceneObject, Component
  // and the frame.
  void OnComponentAttached(Component& component);
  void ActivateOrDefer(Component& component);
  void ActivateComponent(Component& component);
  void EnableIfDue(Component& component);
  void DisableIfDue(Component& component, bool tearingDown);
  void StartComponent(Component& component);
  void MakeInert(Component& component);
  void MarkDying(Component& component);
  // Arms or disarms the component's entries in the frame, late and physics lists to match whether
  // it may run frame hooks now; called wherever anything that decides it changes.
  void RefreshHookCalls(Component& component);
  void TearDownComponent(Component& component);
  void Unregister(Component& component);
  void Forget(Component& component);
  void FlushPendingCreates();
  void OnObjectActivated(SceneObject& object);
  void OnObjectDeactivated(SceneObject& object);
  void OnComponentEnabledChanged(Component& component);

  // Objects (engine_objects.cpp).
  void DeferReparent(SceneObject& object, SceneObject* parent);
  void ApplyDeferredReparents();
  void MarkForDestruction(SceneObject& object);
  void DestroyPendingComponents();
  void DestroyPendingObjects();
  void TearDownTree(SceneObject& root);
  void TearDownObject(SceneObject& object);

  // Delayed calls.
  void ScheduleCall(Component& owner, std::function<void()> call, float seconds);
  void CancelCalls(const Component& owner);

  // Frame steps.
  void RunFirstFrameHooks();
  void RunPhysics();
  void Dispatch(const HookList& list);
  template <class Tick>
  void TickSystems(Tick tick);
  void RunDelayedCalls();
  void RunDestroys();
  void TearDownScene(Scene& scene);
  void CompactHookLists();
  void SwapScene(const std::string& name);
  // Swapping now would free the objects whose code is running and the lists being walked.
  bool MustDeferSceneLoad() const { return frameDepth_ > 0 || swapDepth_ > 0 || InGameCode(); }
  template <class Hook>
  void TellEveryComponent(Hook hook);

  EngineConfig config_;
  FrameClock clock_;
  RandomGenerator random_;
  RoutineScheduler routines_;
  std::map<std::string, SceneBuilder, std::less<>> sceneBuilders_;
  std::unique_ptr<Scene> activeScene_;
  std::unique_ptr<Scene> persistentScene_;
  std::vector<std::unique_ptr<EngineSystem>> systems_;
  std::map<std::type_index, EngineSystem*> systemsByType_;

  std::vector<Ref<Component>> pendingCreate_;
  HookList pendingStart_{&Component::startSlot_};
  HookList frameHooks_{&Component::frameSlot_, &HookTable::frame};
  HookList lateHooks_{&Component::lateSlot_, &HookTable::lateFrame};
  HookList physicsHooks_{&Component::physicsSlot_, &HookTable::physicsStep};
  std::vector<Ref<SceneObject>> pendingObjectDestroys_;
  std::vector<Ref<Component>> pendingComponentDestroys_;
  std::vector<DeferredReparent> deferredReparents_;
  static constexpr std::size_t kReservedDelayedCalls = 256;
  std::vector<DelayedCall> delayedCalls_;
  std::vector<DelayedDestroy> delayedDestroys_;
  // Shared by the walks over children that call hooks: a stack of snapshots, so no walk allocates
  // once it has grown.
  std::vector<Ref<SceneObject>> walkStack_;
  std::string pendingSceneLoad_;
  int constructionDepth_ = 0;
  int dispatchDepth_ = 0;
  int frameDepth_ = 0;
  int swapDepth_ = 0;
  bool quitRequested_ = false;
  bool quitHooksRan_ = false;
};

template <class T>
T* Engine::FindObjectOfType() const {
  T* found = nullptr;
  ForEachObject([&found](SceneObject& object) {
    if (found == nullptr) {
      found = object.GetComponent<T>();
    }
  });
  return found;
}

template <class T>
std::vector<T*> Engine::FindObjectsOfType() const {
  std::vector<T*> found;
  ForEachObject([&found](SceneObject& object) {
    for (T* match : object.GetComponents<T>()) {
      found.push_back(match);
    }
  });
  return found;
}

template <class T, class... Args>
T& Engine::AddSystem(Args&&... args) {
  auto system = std::make_unique<T>(std::forward<Args>(args)...);
  T& added = *system;
  systemsByType_[std::type_index(typeid(T))] = system.get();
  systems_.push_back(std::move(system));
  return added;
}

template <class T>
T* Engine::GetSystem() const {
  const auto it = systemsByType_.find(std::type_index(typeid(T)));
  return it == systemsByType_.end() ? nullptr : static_cast<T*>(it->second);
}

}  // namespace jg
