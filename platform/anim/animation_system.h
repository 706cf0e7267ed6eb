#pragma once
// AnimationSystem: advances every enabled animator on an active object, in creation order, in the
// engine's animation phase. Animators join on enable and leave on disable; animators that join during
// a pass wait for the next one, and those that leave during it are skipped.

#include <cstddef>
#include <vector>

#include "platform/core/engine_system.h"

namespace jg {

class Animator;

class AnimationSystem : public EngineSystem {
 public:
  // Room for the animators a scene plays at once, so that one switched on mid-round grows nothing.
  static constexpr std::size_t kReservedAnimators = 128;

  AnimationSystem();

  void Animate(float deltaTime) override;

  void Register(Animator& animator);
  void Unregister(const Animator& animator);

 private:
  void Insert(Animator& animator);
  void Compact();

  std::vector<Animator*> animators_;  // creation order; slots emptied during a pass are erased after it
  std::vector<Animator*> joining_;    // registered during a pass
  bool animating_ = false;
};

}  // namespace jg
