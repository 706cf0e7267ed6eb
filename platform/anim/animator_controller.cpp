/*
 * Appends plain records in call order without checking names, so a transition may be added before
 * the states it mentions, and a repeated name is stored again, not replaced.
 */
#include "platform/anim/animator_controller.h"

#include <utility>

namespace jg {

void AnimatorController::AddState(std::string name, AnimationClip clip, float speed) {
  states.push_back({std::move(name), std::move(clip), speed});
}

void AnimatorController::AddBool(std::string name, bool initialValue) {
  bools.push_back({std::move(name), initialValue});
}

void AnimatorController::AddTransition(std::string from, std::string to, std::vector<TransitionCondition> conditions,
                                       bool hasExitTime) {
  transitions.push_back({std::move(from), std::move(to), std::move(conditions), hasExitTime});
}

void AnimatorController::AddAnyStateTransition(std::string to, std::vector<TransitionCondition> conditions,
                                               bool hasExitTime) {
  // The empty `from` marks the any-state case; both kinds share one list.
  transitions.push_back({std::nullopt, std::move(to), std::move(conditions), hasExitTime});
}

}  // namespace jg
