/*
 * Keeps the object tree, the active state and the transforms in step. Each object stores only
 * local values; world values are worked out by walking up parent_ on demand, so nothing cached
 * here can go stale. Transform writes end in MarkTransformChanged, which raises versions, counters
 * and listeners down the subtree and counters up the ancestors. Activity flows the other way
 * round, pushed from parent to child by RefreshActiveInHierarchy, whose engine hooks may re-enter
 * this class. Changing parents combines both, and moves the owning pointer between child lists or
 * the scene's roots.
 */
#include "platform/core/scene_object.h"

#include <algorithm>
#include <cmath>

#include "platform/core/angle.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace jg {
namespace {

// Turns a vector about the screen normal only, so z passes through untouched.
Vector3 RotateXY(Vector3 v, float degrees) {
  const Vector2 turned = Rotated(v.XY(), degrees);
  return {turned.x, turned.y, v.z};
}

}  // namespace

SceneObject::SceneObject(Engine& engine, Scene& scene, std::string name)
    : engine_(&engine), scene_(&scene), name_(std::move(name)) {}

SceneObject::~SceneObject() {
  // Cleared before the children and components go, because SetParent checks this flag: code run by
  // their destructors can no longer hang an object under this one.
  lifetime_->alive = false;
  // Children go before their parent, and components before the object that owns them.
  children_.clear();
  components_.clear();
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) {
    return;
  }
  activeSelf_ = active;
  // Under an inactive parent only the object's own flag changes: the combined state stays false
  // and no hook runs until the parent becomes active.
  RefreshActiveInHierarchy(parent_ == nullptr || parent_->activeInHierarchy_);
}

void SceneObject::RefreshActiveInHierarchy(bool parentActive) {
  const bool nowActive = parentActive && activeSelf_;
  // Children depend on this object only through the combined state, so when it is unchanged the
  // whole subtree can be skipped.
  if (nowActive == activeInHierarchy_) {
    return;
  }
  // Stored before the engine is told, so a hook that calls SetActive again compares against the
  // new state.
  activeInHierarchy_ = nowActive;
  if (nowActive) {
    engine_->OnObjectActivated(*this);
  } else {
    engine_->OnObjectDeactivated(*this);
  }
  // The hooks above and below may add, move or destroy children, or flip this object back: walk the
  // children as they were, skip those that left or went, and hand down the state as it is now.
  std::vector<Ref<SceneObject>>& stack = engine_->walkStack_;
  // The stack is shared by nested refreshes, each using the part above its own begin. Positions
  // are kept as indices because a nested call may grow the vector and move its storage; the final
  // resize gives the part back.
  const std::size_t begin = stack.size();
  for (const auto& child : children_) {
    stack.emplace_back(*child);
  }
  const std::size_t end = stack.size();
  for (std::size_t i = begin; i < end; ++i) {
    SceneObject* child = stack[i].Get();
    if (child != nullptr && child->parent_ == this && lifetime_->alive) {
      child->RefreshActiveInHierarchy(activeInHierarchy_);
    }
  }
  stack.resize(begin);
}

SceneObject* SceneObject::FindChild(std::string_view name) const {
  for (const auto& child : children_) {
    if (child->name_ == name) {
      return child.get();
    }
  }
  return nullptr;
}

SceneObject& SceneObject::CreateChild(std::string name) { return engine_->CreateObject(std::move(name), this); }

bool SceneObject::IsAncestorOf(const SceneObject& other) const {
  for (const SceneObject* above = other.parent_; above != nullptr; above = above->parent_) {
    if (above == this) {
      return true;
    }
  }
  return false;
}

void SceneObject::SetParent(SceneObject* parent) {
  if (parent == parent_ || parent == this) {
    return;
  }
  // Accepting such a parent would close a loop, and each walk up parent_ would then never end.
  if (parent != nullptr && IsAncestorOf(*parent)) {
    Log::Error("SetParent refused: " + parent->Name() + " lies below " + name_);
    return;
  }
  if (parent != nullptr && !parent->lifetime_->alive) {
    Log::Error("SetParent refused: the new parent of " + name_ + " is already destroyed");
    return;
  }
  if (destroyRequested_) {
    engine_->DeferReparent(*this, parent);
    return;
  }
  MoveUnder(parent);
  if (parent != nullptr && parent->destroyRequested_) {
    engine_->Destroy(*this);  // it goes with its new parent; marked, so no more hooks from now
  }
}

void SceneObject::MoveUnder(SceneObject* parent) {
  // The world pose must be read while the old parent is still linked. Scale is not carried over:
  // the local scale stays, so the world scale may change with the new parent.
  const Vector3 world = Position();
  const float worldRotation = Rotation();
  std::unique_ptr<SceneObject> self;
  if (parent_ != nullptr) {
    parent_->MarkSubtreeChanged();  // the tree it leaves has lost it
    auto& siblings = parent_->children_;
    const auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& c) { return c.get() == this; });
    // Ownership is taken out before the erase; erasing a slot that still owned this object would
    // destroy it in the middle of its own move.
    self = std::move(*it);
    siblings.erase(it);
  } else {
    self = scene_->DetachRoot(*this);
  }
  parent_ = parent;
  if (parent != nullptr) {
    // Only after detaching, since DetachRoot above has to be called on the scene the object is
    // leaving. A move to the root keeps the current scene.
    SetSceneRecursive(*parent->scene_);
    parent->children_.push_back(std::move(self));
  } else {
    scene_->AdoptRoot(std::move(self));
  }
  // Converts the saved pose into the new parent's space. Both setters also mark the transform as
  // changed, which reaches the counters of the new ancestors.
  SetPosition(world);
  SetRotation(worldRotation);
  // Comes last so that activation hooks find the object in its final place, scene and pose.
  RefreshActiveInHierarchy(parent_ == nullptr || parent_->activeInHierarchy_);
}

void SceneObject::SetSceneRecursive(Scene& scene) {
  scene_ = &scene;
  for (const auto& child : children_) {
    child->SetSceneRecursive(scene);
  }
}

// Visits the whole subtree, since a write here moves everything below. On a direct write
// MarkSubtreeChanged counts this object again, so its counter rises by two: watchers can test it
// for change but not count writes with it.
void SceneObject::MarkChainChanged() {
  ++chainVersion_;
  CountChange();
  if (moveListener_ != nullptr) {
    moveListener_->ObjectMoved(moveKey_);
  }
  for (const auto& child : children_) {
    child->MarkChainChanged();
  }
}

void SceneObject::SetLocalPosition(Vector3 position) {
  localPosition_ = position;
  MarkTransformChanged();
}

// The local position is already in the parent's space, so this object's own rotation and scale
// play no part.
Vector3 SceneObject::Position() const {
  return parent_ == nullptr ? localPosition_ : parent_->TransformPoint(localPosition_);
}

void SceneObject::SetPosition(Vector3 position) {
  SetLocalPosition(parent_ == nullptr ? position : parent_->InverseTransformPoint(position));
}

void SceneObject::SetLocalRotation(float degrees) {
  localRotation_ = degrees;
  MarkTransformChanged();
}

// Angles are summed up the chain without wrapping: 350 under a parent at 20 reads 370.
float SceneObject::Rotation() const {
  return parent_ == nullptr ? localRotation_ : parent_->Rotation() + localRotation_;
}

void SceneObject::SetRotation(float degrees) {
  SetLocalRotation(parent_ == nullptr ? degrees : degrees - parent_->Rotation());
}

void SceneObject::SetPositionAndRotation(Vector3 position, float degrees) {
  if (parent_ == nullptr) {
    localPosition_ = position;
    localRotation_ = degrees;
  } else {
    localPosition_ = parent_->InverseTransformPoint(position);
    localRotation_ = degrees - parent_->Rotation();
  }
  // One mark for both fields, so versions rise once and a listener is told once, where two setters
  // would do it twice.
  MarkTransformChanged();
}

void SceneObject::SetLocalScale(Vector3 scale) {
  localScale_ = scale;
  MarkTransformChanged();
}

// Multiplies scales axis by axis up the chain and ignores rotations between levels: (2, 1, 1)
// above (1, 3, 1) gives (2, 3, 1).
Vector3 SceneObject::LossyScale() const {
  if (parent_ == nullptr) {
    return localScale_;
  }
  const Vector3 parentScale = parent_->LossyScale();
  return {parentScale.x * localScale_.x, parentScale.y * localScale_.y, parentScale.z * localScale_.z};
}

// Scales, then rotates, then shifts, one level at a time up to the root. With scale 2, rotation
// 180 and position (5, 0), the point (1, 0) becomes (2, 0), (-2, 0) and then (3, 0).
Vector3 SceneObject::TransformPoint(Vector3 local) const {
  const Vector3 scaled{local.x * localScale_.x, local.y * localScale_.y, local.z * localScale_.z};
  const Vector3 inParent = RotateXY(scaled, localRotation_) + localPosition_;
  return parent_ == nullptr ? inParent : parent_->TransformPoint(inParent);
}

// Undoes TransformPoint in reverse, starting from the outermost ancestor: (3, 0) in the example
// there goes to (-2, 0), (2, 0) and (1, 0). An axis with zero scale has no inverse and yields 0,
// so SetPosition below such a parent stores 0 for that axis.
Vector3 SceneObject::InverseTransformPoint(Vector3 world) const {
  const Vector3 inParent = parent_ == nullptr ? world : parent_->InverseTransformPoint(world);
  const Vector3 unrotated = RotateXY(inParent - localPosition_, -localRotation_);
  auto safeDivide = [](float value, float by) { return by == 0.0f ? 0.0f : value / by; };
  return {safeDivide(unrotated.x, localScale_.x), safeDivide(unrotated.y, localScale_.y),
          safeDivide(unrotated.z, localScale_.z)};
}

void SceneObject::AttachComponent(std::unique_ptr<Component> component, const HookTable& hooks) {
  // The back pointer and hook table are set before the engine hears of the component. The table is
  // kept by address, so it must outlive the component; AddComponent passes a static one.
  component->object_ = this;
  component->hooks_ = &hooks;
  Component& attached = *component;
  components_.push_back(std::move(component));
  engine_->OnComponentAttached(attached);
}

}  // namespace jg
