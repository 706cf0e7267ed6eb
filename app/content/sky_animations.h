#pragma once
// The animator set-ups of what appears in the sky: the value burst of an eaten reward and the
// pop-ups of the collected-rewards replay.

#include "platform/anim/animator_controller.h"

namespace jg {

class RewardPop;

// Rises, swells and fades out in under a second, then stays invisible until it is destroyed.
AnimatorController MakeValueBurstController();

// Parameter "FadeOut": the pop-up floats up and fades, and the end of the fade calls
// RewardPop::DestroyEverything.
AnimatorController MakeRewardPopController(RewardPop& pop);

}  // namespace jg
