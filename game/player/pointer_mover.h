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
  // Half the width of the jelly as drawn, in world units; set in the scene. Its centre keeps this far
  // inside the field's edges, so that the whole jelly stays on screen.
  float BodyHalfWidth = 0.0f;

  // x after one sideways step of TouchDelta, the jelly kept whole inside the field.
  float SteppedX(float x) const;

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
