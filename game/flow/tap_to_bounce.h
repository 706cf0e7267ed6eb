#pragma once
// TapToBounce: the "tap to play" hint. Any tap outside the UI hides it; the end of a round shows it.

#include "platform/core/component.h"
#include "platform/core/vector.h"
#include "platform/input/input.h"

namespace jg {

class TapToBounce : public Component {
 public:
  void OnCreate() override;
  void OnDestroyed() override;
  void ShowObject();

 private:
  void HideObject(int fingerId, Vector3 worldPosition, TouchPhase phase);
  void SetHintVisible(bool visible);
};

}  // namespace jg
