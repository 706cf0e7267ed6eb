#pragma once
// AnimatorController: the states, bool parameters and transitions an animator runs, built as plain
// data by scene code.
//
//   AnimatorController jelly;
//   jelly.AddBool("Flying");
//   jelly.AddState("Idle", idleClip);
//   jelly.AddState("Fly", flyClip, 1.5f);
//   jelly.AddState("Land", landClip);
//   jelly.AddTransition("Idle", "Fly", {{"Flying", true}});
//   jelly.AddTransition("Fly", "Land", {{"Flying", false}});
//   jelly.AddTransition("Land", "Idle", {}, /*hasExitTime=*/true);
//   object.AddComponent<Animator>(std::move(jelly));

#include <string>
#include <vector>

#include "platform/anim/animation_clip.h"
#include "platform/anim/animator_state.h"
#include "platform/anim/animator_transition.h"

namespace jg {

struct BoolParameter {
  std::string name;
  bool value = false;
};

struct AnimatorController {
  std::vector<AnimatorState> states;
  std::vector<BoolParameter> bools;
  // Tried in this order, those from any state before those from the current one; the first whose
  // conditions hold is taken.
  std::vector<AnimatorTransition> transitions;
  std::string defaultState;  // "": the first state

  void AddState(std::string name, AnimationClip clip, float speed = 1.0f);
  void AddBool(std::string name, bool initialValue = false);
  void AddTransition(std::string from, std::string to, std::vector<TransitionCondition> conditions = {},
                     bool hasExitTime = false);
  void AddAnyStateTransition(std::string to, std::vector<TransitionCondition> conditions = {},
                             bool hasExitTime = false);
};

}  // namespace jg
