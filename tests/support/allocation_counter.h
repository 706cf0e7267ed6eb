#pragma once
// Counts the heap allocations C++ code makes over a stretch of a test or benchmark that holds a frame
// to allocating nothing. It brings in the counting operator new, so include it in exactly one file of
// a program.

#include "platform/core/counting_operator_new.h"
#include "platform/core/heap_count.h"

namespace jg::testing {

// Counts from construction on; Counted() is what was allocated since.
class AllocationCount {
 public:
  AllocationCount() : start_(HeapCount::Made()) {}
  AllocationCount(const AllocationCount&) = delete;
  AllocationCount& operator=(const AllocationCount&) = delete;
  long Counted() const { return HeapCount::Made() - start_; }

 private:
  long start_;
};

}  // namespace jg::testing
