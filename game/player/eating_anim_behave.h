#pragma once
// EatingAnimBehave: ends the eating pose by lowering "IsEating" when the animator leaves that state.

#include "platform/anim/state_behaviour.h"

namespace jg {

class EatingAnimBehave : public StateBehaviour {
 public:
  void OnStateExit(Animator& animator) override;
};

}  // namespace jg
