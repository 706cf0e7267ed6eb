#pragma once
// CameraFollow: moves the main camera vertically with the player while the class-wide `follow` switch
// is on. The camera never moves sideways.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/core/vector.h"

namespace jg {

class CameraFollow : public Component {
 public:
  static inline bool follow = true;

  Ref<SceneObject> player;  // set in the scene
  Vector3 Offset;

  void OnFirstFrame() override { ResetOffset(); }
  void OnLateFrame() override;
  void ResetOffset();
};

}  // namespace jg
