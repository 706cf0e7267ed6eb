#pragma once
// Counts every heap allocation of the program that includes this header (once, in one file): it
// replaces the global operator new.

#include <atomic>
#include <cstdlib>
#include <new>

// The counting operator new pairs malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace jg::bench {

inline std::atomic<long> allocationCount{0};

inline long AllocationCount() { return allocationCount.load(std::memory_order_relaxed); }

}  // namespace jg::bench

void* operator new(std::size_t size) {
  jg::bench::allocationCount.fetch_add(1, std::memory_order_relaxed);
  if (void* memory = std::malloc(size == 0 ? 1 : size)) {
    return memory;
  }
  throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
