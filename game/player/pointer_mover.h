#pragma once
// PointerMover: horizontal steering during the glide. The finger's movement since the previous frame
// becomes a sideways step that moves the player here and, once more, in the player controller.

#include "platform/core/component.h"
#include "platform/core/vector.h"
#include "platform/input/input.h"

namespace jg {

class PointerMover : public Component {
 public:
  Vector2 TouchDelta;
  bool ShouldMovePointer = false;

  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  void HandleTouch(int fingerId, Vector3 worldPosition, TouchPhase phase);
  void ReadMouse();
  void Move();

  Vector2 _touchStartPos;
  Vector3 _stageDimensions;
};

}  // namespace jg
