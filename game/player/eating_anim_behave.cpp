/*
 * Lowers the flag that CanonPlayerChild raises when a reward is eaten.
 */
#include "game/player/eating_anim_behave.h"

#include "platform/anim/animator.h"

namespace jg {

void EatingAnimBehave::OnStateExit(Animator& animator) { animator.SetBool("IsEating", false); }

}  // namespace jg
