#include "game/screens/count_up.h"

#include <algorithm>

#include "game/economy/saturating_int.h"

namespace jg {

int CountUp::Shown(int take, float timePassed, float duration) {
  // A zero or negative length means no count-up at all (and no division by zero).
  const float fraction = duration > 0.0f ? std::clamp(timePassed / duration, 0.0f, 1.0f) : 1.0f;
  if (fraction >= 1.0f) {
    return take;
  }
  return RoundHalfToEvenToInt(static_cast<float>(take) * fraction);
}

}  // namespace jg
