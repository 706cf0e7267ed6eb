#pragma once
// GameManager: the tap-to-start listener. Subscribed between rounds; the first tap that is not over a
// UI button or text starts the next round.

#include "platform/core/component.h"
#include "platform/core/single_instance.h"
#include "platform/core/vector.h"
#include "platform/input/input.h"

namespace jg {

class GameManager : public Component, public SingleInstance<GameManager> {
 public:
  void OnCreate() override { ClaimInstance(*this); }

  // No guard against adding twice: callers attach once per wait.
  void AttachListeners();

  // Whether a tap would start a round now: attached and not yet taken away by an accepted tap.
  bool IsListening() const { return _attachedListeners > 0; }

 private:
  void StartGame(int fingerId, Vector3 worldPosition, TouchPhase phase);

  int _attachedListeners = 0;
};

}  // namespace jg
