#pragma once
// AnimatorTransition: a move from one state (or from any state) to another once its conditions hold.

#include <optional>
#include <string>
#include <vector>

namespace jg {

struct TransitionCondition {
  std::string parameter;  // a declared bool parameter
  bool value = true;      // the value it must have
};

struct AnimatorTransition {
  std::optional<std::string> from;  // none: from any state (but never into the state already playing)
  std::string to;
  std::vector<TransitionCondition> conditions;  // all must hold
  // Exit time: the transition waits until the current clip has played through once since its state
  // was entered.
  bool hasExitTime = false;
};

}  // namespace jg
