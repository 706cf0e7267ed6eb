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

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/core/frame_clock.h"
#include "platform/core/random.h"
#include "platform/core/ref.h"
#include "platform/core/routine_scheduler.h"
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
  bool LoadScene(std::string_view name);       // now; for start-up and tests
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

  // Scoped deferral of creation hooks (used by scene builders and templates).
  class ConstructionScope {
   public:
    explicit ConstructionScope(Engine& engine) : engine_(engine) { ++engine_.constructionDepth_; }
    ~ConstructionScope();
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;

   private:
    Engine& engine_;
  };

 private:
  friend class Component;
  friend class SceneObject;

  struct DelayedCall {
    const Component* owner;
    LifetimeToken ownerLifetime;
    std::function<void()> call;
    double dueTime;
  };
  struct DelayedDestroy {
    Ref<SceneObject> object;
    double dueTime;
  };

  // Component bookkeeping, called by SceneObject and Component.
  void OnComponentAttached(Component& component);
  void ActivateComponent(Component& component);
  void OnObjectActivated(SceneObject& object);
  void OnObjectDeactivated(SceneObject& object);
  void OnComponentEnabledChanged(Component& component);
  void ScheduleCall(const Component& owner, std::function<void()> call, float seconds);
  void CancelCalls(const Component& owner);

  // Frame steps.
  void RunFirstFrameHooks();
  void RunPhysics();
  template <class Hook>
  void Dispatch(std::vector<Component*>& list, Hook hook);
  void RunDelayedCalls();
  void RunDestroys();
  void TearDownObject(SceneObject& object);
  void TearDownComponent(Component& component);
  void Unregister(Component& component);
  void CompactHookLists();
  void SwapScene(const std::string& name);
  void FlushPendingCreates();

  EngineConfig config_;
  FrameClock clock_;
  RandomGenerator random_;
  RoutineScheduler routines_;
  std::map<std::string, SceneBuilder, std::less<>> sceneBuilders_;
  std::unique_ptr<Scene> activeScene_;
  std::unique_ptr<Scene> persistentScene_;
  std::vector<std::unique_ptr<EngineSystem>> systems_;
  std::map<std::type_index, EngineSystem*> systemsByType_;

  std::vector<Component*> pendingCreate_;
  std::vector<Component*> pendingStart_;
  std::vector<Component*> frameHooks_;
  std::vector<Component*> lateHooks_;
  std::vector<Component*> physicsHooks_;
  std::vector<Ref<SceneObject>> pendingObjectDestroys_;
  std::vector<Component*> pendingComponentDestroys_;
  std::vector<DelayedCall> delayedCalls_;
  std::vector<DelayedDestroy> delayedDestroys_;
  std::string pendingSceneLoad_;
  int constructionDepth_ = 0;
  bool hookListsDirty_ = false;
  bool quitRequested_ = false;
  bool quitHooksRan_ = false;
  bool paused_ = false;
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
