/*
 * Resolves a path to a scene object and writes animated values to it. The object is held through a
 * Ref that is asked again at each write, so writes to an object that has gone do nothing. Position
 * offsets build on a stored rest position, while scale, rotation and tint replace what is there.
 */
#include "platform/anim/animation_target.h"

#include <utility>

#include "platform/core/tintable.h"
#include "platform/core/component.h"
#include "platform/core/log.h"

namespace jg {

AnimationTarget::AnimationTarget(std::string path, SceneObject* object)
    : path_(std::move(path)), object_(object), restPosition_(object != nullptr ? object->LocalPosition() : Vector3{}) {}

SceneObject* AnimationTarget::FindByPath(SceneObject& root, std::string_view path) {
  // For "Body/Face" the first round looks up "Body" and leaves "Face", the second looks up "Face"
  // and leaves nothing. A missing child ends the loop with null.
  SceneObject* found = &root;
  while (found != nullptr && !path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view childName = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // Empty names are stepped over, so "Body//Face" and "/Body/Face" find the same object as
    // "Body/Face".
    if (!childName.empty()) {
      found = found->FindChild(childName);
    }
  }
  return found;
}

void AnimationTarget::SetActive(bool active) {
  if (SceneObject* object = object_.Get()) {
    object->SetActive(active);
  }
}

void AnimationTarget::TakeRestPosition() {
  if (const SceneObject* object = object_.Get()) {
    restPosition_ = object->LocalPosition();
  }
}

void AnimationTarget::SetPositionOffset(Vector2 offset) {
  SceneObject* object = object_.Get();
  if (object == nullptr) {
    return;
  }
  // Added to the rest position and not to the current one, so writing the same offset each frame
  // does not pile up.
  const Vector3 wanted = restPosition_ + Vector3(offset);
  if (object->LocalPosition() != wanted) {
    object->SetLocalPosition(wanted);
  }
}

void AnimationTarget::SetScale(Vector2 scale) {
  SceneObject* object = object_.Get();
  if (object == nullptr) {
    return;
  }
  // Tracks carry x and y only, so the object's own z scale is kept.
  const Vector3 wanted{scale.x, scale.y, object->LocalScale().z};
  if (object->LocalScale() != wanted) {
    object->SetLocalScale(wanted);
  }
}

void AnimationTarget::SetRotation(float degrees) {
  SceneObject* object = object_.Get();
  if (object != nullptr && object->LocalRotation() != degrees) {
    object->SetLocalRotation(degrees);
  }
}

void AnimationTarget::SetTint(Color tint) {
  if (Tintable* tintable = FindTintable(); tintable != nullptr && tintable->Tint() != tint) {
    tintable->SetTint(tint);
  }
}

void AnimationTarget::SetAlpha(float alpha) {
  Tintable* tintable = FindTintable();
  if (tintable == nullptr) {
    return;
  }
  // The colour is read back from the component, so an alpha written after a tint keeps that tint's
  // red, green and blue.
  Color tint = tintable->Tint();
  if (tint.a != alpha) {
    tint.a = alpha;
    tintable->SetTint(tint);
  }
}

// Looked up again whenever the cached component has gone, so a replaced sprite renderer is picked up.
Tintable* AnimationTarget::FindTintable() {
  // tintable_ is a plain pointer into the component that tintOwner_ refers to, so it may be used
  // only while that Ref still holds.
  if (tintOwner_) {
    return tintable_;
  }
  tintable_ = nullptr;
  SceneObject* object = object_.Get();
  if (object == nullptr) {
    return nullptr;
  }
  for (std::size_t i = 0; i < object->ComponentCount(); ++i) {
    Component& component = object->ComponentAt(i);
    if (auto* tintable = dynamic_cast<Tintable*>(&component)) {
      tintOwner_ = Ref<Component>(component);
      tintable_ = tintable;
      return tintable_;
    }
  }
  // The search repeats on every colour write while nothing is found, so the flag keeps the log to
  // one line per target.
  if (!warnedNoTintable_) {
    warnedNoTintable_ = true;
    Log::Warning("Animation: '" + object->Name() + "' has no tintable component; its colour tracks are ignored");
  }
  return nullptr;
}

}  // namespace jg
