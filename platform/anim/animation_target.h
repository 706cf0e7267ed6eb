#pragma once
// AnimationTarget: one object an animator's tracks write to, found by path when the animator is created,
// with the rest position its offsets are added to. Writes leave the transform untouched when the value
// is already there, so a held pose does not look like a teleport to physics.

#include <string>
#include <string_view>

#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/core/vector.h"

namespace jg {

class Component;
class Tintable;

class AnimationTarget {
 public:
  // `object` may be null (nothing at the path): every write is then ignored.
  AnimationTarget(std::string path, SceneObject* object);

  // A descendant of `root` by child names separated by '/'; "" is `root` itself.
  static SceneObject* FindByPath(SceneObject& root, std::string_view path);

  const std::string& Path() const { return path_; }
  bool Exists() const { return static_cast<bool>(object_); }

  void SetActive(bool active);
  void SetPositionOffset(Vector2 offset);
  // Offsets count from where the object stands now (an instance reused at another place).
  void TakeRestPosition();
  void SetScale(Vector2 scale);
  void SetRotation(float degrees);
  void SetTint(Color tint);
  void SetAlpha(float alpha);

 private:
  Tintable* FindTintable();

  std::string path_;
  Ref<SceneObject> object_;
  Vector3 restPosition_;
  Ref<Component> tintOwner_;
  Tintable* tintable_ = nullptr;
  bool warnedNoTintable_ = false;
};

}  // namespace jg
