#pragma once
// Canon: the springy jelly launcher at the bottom of the field. Its fire animation's event fires the
// player upwards.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/core/single_instance.h"

namespace jg {

class Canon : public Component, public SingleInstance<Canon> {
 public:
  void OnCreate() override { ClaimInstance(*this); }
  void OnFirstFrame() override;

  void StartJelloAnimation();
  void Yeet();
  void ResetAnimation();

 private:
  void SetFired(bool fired);

  Ref<SceneObject> _player;
};

}  // namespace jg
