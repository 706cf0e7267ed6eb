#pragma once
// SceneObject: a named node of a scene with a tag, an active flag, a 2D transform, children and
// components. Scenes own their root objects; objects own their children and components. Game code
// keeps Ref<SceneObject>, never a raw pointer across frames.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/lifetime.h"
#include "platform/core/vector.h"

namespace jg {

class Component;
class Engine;
class Scene;

// Hears that a watched object's world transform may have changed, so the watcher visits only what
// moved instead of checking everything it watches. `key` is whatever the watcher handed the object.
class MoveListener {
 public:
  virtual void ObjectMoved(std::uint64_t key) = 0;

 protected:
  ~MoveListener() = default;
};

class SceneObject {
 public:
  SceneObject(Engine& engine, Scene& scene, std::string name);
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;
  ~SceneObject();

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // Overwrites the name in its own buffer: objects renamed every few frames allocate nothing.
  void Rename(std::string_view name) { name_.assign(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  // Hierarchy.
  SceneObject* Parent() const { return parent_; }
  std::size_t ChildCount() const { return children_.size(); }
  SceneObject& Child(std::size_t index) const { return *children_[index]; }
  SceneObject* FindChild(std::string_view name) const;
  SceneObject& CreateChild(std::string name);
  // Moves this object under another parent (nullptr: to the scene root), keeping its world position.
  // Refused (with an error) when `parent` lies below this object or is already destroyed. An object
  // marked for destruction waits until the frame's destroys are done (so it goes where it was); one
  // moved under an object marked for destruction goes with it.
  void SetParent(SceneObject* parent);
  bool IsAncestorOf(const SceneObject& other) const;

  // Transform: position, rotation (degrees about the screen normal) and scale, local and world.
  Vector3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 position);
  Vector3 Position() const;
  void SetPosition(Vector3 position);
  float LocalRotation() const { return localRotation_; }
  void SetLocalRotation(float degrees);
  float Rotation() const;
  void SetRotation(float degrees);
  // Both at once, as SetPosition then SetRotation would leave them, counted as one write.
  void SetPositionAndRotation(Vector3 position, float degrees);
  void Rotate(float degrees) { SetLocalRotation(localRotation_ + degrees); }
  Vector3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vector3 scale);
  Vector3 LossyScale() const;
  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;
  // Grows whenever this object's own transform is written; physics uses it to spot teleports.
  std::uint32_t TransformVersion() const { return transformVersion_; }
  // Grows whenever this object's world transform may have changed: its own transform or an
  // ancestor's was written, or it moved to another parent. What is cached from the world transform
  // (a picture's world bounds) stays good while this stays the same.
  std::uint64_t ChainVersion() const { return chainVersion_; }
  // A counter, kept by whoever watches this object, that grows whenever ChainVersion does, whenever
  // the transform of anything below the object is written, and whenever an object moves out from
  // below it: the watcher learns that something in the tree may have moved where it keeps the count,
  // without a visit to the tree. The counter must outlive the object or be taken back (nullptr).
  void SetChangeCounter(std::uint64_t* counter) { changeCounter_ = counter; }
  // The one listener told (with `key`) whenever ChainVersion grows. It must outlive the object or be
  // taken back (nullptr). A watcher's bookkeeping, not the object's state: a const object takes it.
  void SetMoveListener(MoveListener* listener, std::uint64_t key) const {
    moveListener_ = listener;
    moveKey_ = key;
  }
  MoveListener* GetMoveListener() const { return moveListener_; }
  std::uint64_t MoveKey() const { return moveKey_; }

  // Components.
  template <class T, class... Args>
  T& AddComponent(Args&&... args);
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  // The first T for which `matches` holds; unlike GetComponents it allocates nothing.
  template <class T, class Predicate>
  T* GetComponentWhere(Predicate&& matches) const;
  // Calls `visit` with each T that GetComponents would list, without making the list.
  template <class T, class Visit>
  void ForEachComponent(Visit&& visit) const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  std::size_t ComponentCount() const { return components_.size(); }
  Component& ComponentAt(std::size_t index) const { return *components_[index]; }

  bool IsDestroyRequested() const { return destroyRequested_; }
  const LifetimeToken& LifeToken() const { return lifetime_; }
  Engine& GetEngine() const { return *engine_; }
  Scene& GetScene() const { return *scene_; }

 private:
  friend class Engine;
  friend class Scene;

  void AttachComponent(std::unique_ptr<Component> component, const struct HookTable& hooks);
  void RefreshActiveInHierarchy(bool parentActive);
  void MarkTransformChanged() {
    ++transformVersion_;
    MarkChainChanged();
    MarkSubtreeChanged();
  }
  void MarkChainChanged();
  void MarkSubtreeChanged() {
    for (SceneObject* object = this; object != nullptr; object = object->parent_) {
      object->CountChange();
    }
  }
  void CountChange() {
    if (changeCounter_ != nullptr) {
      ++*changeCounter_;
    }
  }
  void SetSceneRecursive(Scene& scene);
  void MoveUnder(SceneObject* parent);

  Engine* engine_;
  Scene* scene_;
  SceneObject* parent_ = nullptr;
  // Near the start: physics compares it for every watched object that was told of a move.
  std::uint32_t transformVersion_ = 0;
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  std::string name_;
  std::string tag_;
  LifetimeToken lifetime_ = MakeLifetime();
  Vector3 localPosition_;
  float localRotation_ = 0.0f;
  Vector3 localScale_{1.0f, 1.0f, 1.0f};
  std::uint64_t chainVersion_ = 0;
  std::uint64_t* changeCounter_ = nullptr;
  mutable MoveListener* moveListener_ = nullptr;
  mutable std::uint64_t moveKey_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyRequested_ = false;  // on it or on an ancestor
};

}  // namespace jg

#include "platform/core/component.h"

namespace jg {

// Calls a hook of a component whose type is known to be exactly T, as AddComponent made it: the
// qualified call names the override the virtual call would reach, and lets it be inlined here.
template <class T>
void CallFrameHook(Component& component) {
  static_cast<T&>(component).T::OnFrame();
}
template <class T>
void CallLateFrameHook(Component& component) {
  static_cast<T&>(component).T::OnLateFrame();
}
template <class T>
void CallPhysicsStepHook(Component& component) {
  static_cast<T&>(component).T::OnPhysicsStep();
}

template <class T>
constexpr HookTable HooksOf() {
  static_assert(std::is_base_of_v<Component, T>);
  auto overrides = [](auto own, auto base) { return !std::is_same_v<decltype(own), decltype(base)>; };
  HookTable hooks;
  hooks.firstFrame = overrides(&T::OnFirstFrame, &Component::OnFirstFrame);
  if (overrides(&T::OnFrame, &Component::OnFrame)) hooks.frame = &CallFrameHook<T>;
  if (overrides(&T::OnLateFrame, &Component::OnLateFrame)) hooks.lateFrame = &CallLateFrameHook<T>;
  if (overrides(&T::OnPhysicsStep, &Component::OnPhysicsStep)) hooks.physicsStep = &CallPhysicsStepHook<T>;
  return hooks;
}

template <class T>
inline constexpr HookTable kHooksOf = HooksOf<T>();

template <class T, class... Args>
T& SceneObject::AddComponent(Args&&... args) {
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  T& added = *component;
  AttachComponent(std::move(component), kHooksOf<T>);
  return added;
}

template <class T>
T* SceneObject::GetComponent() const {
  for (const auto& component : components_) {
    if (auto* match = dynamic_cast<T*>(component.get()); match != nullptr && !component->lifecycle_.destroyRequested) {
      return match;
    }
  }
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
  std::vector<T*> matches;
  ForEachComponent<T>([&matches](T& match) { matches.push_back(&match); });
  return matches;
}
template <class T, class Visit>
void SceneObject::ForEachComponent(Visit&& visit) const {
  for (const auto& component : components_) {
    if (auto* match = dynamic_cast<T*>(component.get()); match != nullptr && !component->lifecycle_.destroyRequested) {
      visit(*match);
    }
  }
}

template <class T, class Predicate>
T* SceneObject::GetComponentWhere(Predicate&& matches) const {
  for (const auto& component : components_) {
    if (auto* match = dynamic_cast<T*>(component.get());
        match != nullptr && !component->lifecycle_.destroyRequested && matches(static_cast<const T&>(*match))) {
      return match;
    }
  }
  return nullptr;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) {
    return nullptr;
  }
  if (T* own = GetComponent<T>()) {
    return own;
  }
  for (const auto& child : children_) {
    if (T* found = child->GetComponentInChildren<T>(includeInactive)) {
      return found;
    }
  }
  return nullptr;
}

template <class T>
T* SceneObject::GetComponentInParent() const {
  for (const SceneObject* object = this; object != nullptr; object = object->parent_) {
    if (T* found = object->GetComponent<T>()) {
      return found;
    }
  }
  return nullptr;
}

}  // namespace jg
