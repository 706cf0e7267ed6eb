#pragma once
// CountUp: the amount a payout panel shows while it counts the take up from 0.

namespace jg {

class CountUp {
 public:
  CountUp() = delete;

  // The take scaled by the elapsed fraction (clamped to [0, 1]), rounded halves to even. At the end of
  // the count it is the take itself: a take past 2^24 has no exact float, and a count that only
  // stopped on the rounded float would never reach it.
  static int Shown(int take, float timePassed, float duration);
};

}  // namespace jg
