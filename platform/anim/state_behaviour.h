#pragma once
// StateBehaviour: game code told when an animator enters or leaves one of its states. The animator owns
// the behaviours attached to its states.

namespace jg {

class Animator;

class StateBehaviour {
 public:
  virtual ~StateBehaviour() = default;
  virtual void OnStateEnter(Animator& /*animator*/) {}
  virtual void OnStateExit(Animator& /*animator*/) {}
};

}  // namespace jg
