#pragma once
// ScopedCount: raises a counter for exactly as long as a scope lasts, exceptions included. The engine
// counts with it what is in progress (game code, hook passes, constructions, swaps, raises) so that
// work which would free what is in progress waits until the count is back at zero.

namespace jg {

class ScopedCount {
 public:
  explicit ScopedCount(int& count) : count_(count) { ++count_; }
  ~ScopedCount() { --count_; }
  ScopedCount(const ScopedCount&) = delete;
  ScopedCount& operator=(const ScopedCount&) = delete;

 private:
  int& count_;
};

}  // namespace jg
