#pragma once
// HeapCount: how many heap allocations C++ code has made in this process. A program counts only when
// one of its files includes counting_operator_new.h (the game and the allocation tests do); elsewhere
// it stays 0.

#include <atomic>

namespace jg {

class HeapCount {
 public:
  HeapCount() = delete;

  static long Made() { return made_.load(std::memory_order_relaxed); }
  static void Note() { made_.fetch_add(1, std::memory_order_relaxed); }

 private:
  static inline std::atomic<long> made_{0};
};

}  // namespace jg
