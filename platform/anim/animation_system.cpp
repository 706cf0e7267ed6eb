/*
 * Keeps raw pointers to animators sorted by creation index and advances the active ones in a pass.
 * Slots stay where they are while a pass runs: leavers are nulled, joiners wait in a second list,
 * and Compact settles both afterwards.
 */
#include "platform/anim/animation_system.h"

#include <algorithm>

#include "platform/anim/animator.h"

namespace jg {

void AnimationSystem::Animate(float deltaTime) {
  animating_ = true;
  // By index: an animator's events may enable or disable other animators.
  const std::size_t count = animators_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Animator* animator = animators_[i];
    if (animator != nullptr && animator->IsActiveAndEnabled()) {
      animator->Advance(deltaTime);
    }
  }
  animating_ = false;
  Compact();
}

void AnimationSystem::Register(Animator& animator) {
  if (animating_) {
    joining_.push_back(&animator);
  } else {
    Insert(animator);
  }
}

void AnimationSystem::Unregister(const Animator& animator) {
  // An animator may join and leave within one pass, so its waiting entry has to go as well.
  std::erase(joining_, &animator);
  const auto it = std::find(animators_.begin(), animators_.end(), &animator);
  if (it == animators_.end()) {
    return;
  }
  // Erasing here would shift later animators down under the index of the running pass, which would
  // then skip one.
  if (animating_) {
    *it = nullptr;
  } else {
    animators_.erase(it);
  }
}

AnimationSystem::AnimationSystem() {
  animators_.reserve(kReservedAnimators);
  joining_.reserve(kReservedAnimators);
}

void AnimationSystem::Insert(Animator& animator) {
  const auto at =
      std::upper_bound(animators_.begin(), animators_.end(), animator.CreationIndex(),
                       [](std::uint64_t index, const Animator* other) { return index < other->CreationIndex(); });
  animators_.insert(at, &animator);
}

void AnimationSystem::Compact() {
  // Empty slots go first, because Insert reads the creation index of the entries it compares with.
  std::erase(animators_, nullptr);
  for (Animator* animator : joining_) {
    Insert(*animator);
  }
  joining_.clear();
}

}  // namespace jg
