#include "game/screens/inter_pacing.h"

#include "game/economy/saturating_int.h"

namespace jg {
namespace {

// A very long session must not wrap the counts into negatives, which would stop interstitials.
int Incremented(int counter) { return SaturatingSum(counter, 1); }

}  // namespace

void InterPacing::CountDecline() {
  _showInterEveryDismissCounter = Incremented(_showInterEveryDismissCounter);
  _sessionRoundsCounter = Incremented(_sessionRoundsCounter);
}

}  // namespace jg
