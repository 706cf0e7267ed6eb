#pragma once
// AnimatorState: a named state of an animator, playing one clip.

#include <string>

#include "platform/anim/animation_clip.h"

namespace jg {

struct AnimatorState {
  std::string name;
  AnimationClip clip;
  float speed = 1.0f;  // clip seconds per second of game time; clips do not play backwards
};

}  // namespace jg
