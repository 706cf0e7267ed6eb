#pragma once
// TutorialPanel: the first-run overlay shown while the player hangs at the first marker. Any touch,
// over a button or not, starts the glide and closes it.

#include "platform/core/component.h"
#include "platform/core/vector.h"
#include "platform/input/input.h"

namespace jg {

class TutorialPanel : public Component {
 public:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  void OnFingerDown(int fingerId, Vector3 worldPosition, TouchPhase phase);
};

}  // namespace jg
