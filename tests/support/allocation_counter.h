#pragma once
// Counts the heap allocations C++ code makes while counting is on, for tests and benchmarks that
// hold a frame to allocating nothing. It replaces the global operator new, so include it in exactly
// one file of a program. Every form is replaced, so that new and delete always pair malloc with free
// (the sanitizer build checks that they match).

#include <atomic>
#include <cstdlib>
#include <new>

namespace jg::testing {

inline std::atomic<bool> countingAllocations{false};
inline std::atomic<long> allocationsCounted{0};

// Counts from construction to destruction; Counted() is what was allocated in between.
class AllocationCount {
 public:
  AllocationCount() {
    allocationsCounted = 0;
    countingAllocations = true;
  }
  ~AllocationCount() { countingAllocations = false; }
  AllocationCount(const AllocationCount&) = delete;
  AllocationCount& operator=(const AllocationCount&) = delete;
  long Counted() const { return allocationsCounted.load(); }
};

inline void NoteAllocation() {
  if (countingAllocations.load(std::memory_order_relaxed)) {
    allocationsCounted.fetch_add(1, std::memory_order_relaxed);
  }
}

inline void* AllocateCounted(std::size_t size) noexcept {
  NoteAllocation();
  return std::malloc(size == 0 ? 1 : size);
}

inline void* AllocateCountedAligned(std::size_t size, std::align_val_t alignment) noexcept {
  NoteAllocation();
  const auto align = static_cast<std::size_t>(alignment);
  return std::aligned_alloc(align, (size + align - 1) / align * align);
}

inline void* OrThrow(void* memory) {
  if (memory == nullptr) {
    throw std::bad_alloc();
  }
  return memory;
}

}  // namespace jg::testing

// The counting allocator pairs malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) { return jg::testing::OrThrow(jg::testing::AllocateCounted(size)); }
void* operator new[](std::size_t size) { return jg::testing::OrThrow(jg::testing::AllocateCounted(size)); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return jg::testing::AllocateCounted(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return jg::testing::AllocateCounted(size); }
void* operator new(std::size_t size, std::align_val_t alignment) {
  return jg::testing::OrThrow(jg::testing::AllocateCountedAligned(size, alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return jg::testing::OrThrow(jg::testing::AllocateCountedAligned(size, alignment));
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return jg::testing::AllocateCountedAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return jg::testing::AllocateCountedAligned(size, alignment);
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t, const std::nothrow_t&) noexcept { std::free(memory); }
