/*
 * Sends global allocations through two helpers, one for ordinary and one for explicitly aligned
 * requests, which note each request before asking the C allocator for memory. The throwing forms
 * of new pass the result through a null check, while the nothrow forms hand a null back to the
 * caller. Each delete form ends in std::free, which accepts memory from both malloc and
 * aligned_alloc, so the size and alignment arguments go unused. The operators are not inline, so
 * including this in a second source file would define them twice at link time.
 */
#pragma once
// Replaces the global operator new so that HeapCount counts every allocation. Include it in exactly
// one file of a program. Every form is replaced, so that new and delete always pair malloc with free
// (the sanitizer build checks that they match).

#include <cstdlib>
#include <new>

#include "platform/core/heap_count.h"

namespace jg::heap_detail {

inline void* AllocateCounted(std::size_t size) noexcept {
  // Noted before the outcome is known, so a request that fails is counted too.
  HeapCount::Note();
  // malloc(0) may return null, which OrThrow would take for exhausted memory, so an empty request
  // asks for one byte.
  return std::malloc(size == 0 ? 1 : size);
}

inline void* AllocateCountedAligned(std::size_t size, std::align_val_t alignment) noexcept {
  HeapCount::Note();
  const auto align = static_cast<std::size_t>(alignment);
  // aligned_alloc wants a size that is a multiple of the alignment, so it is rounded up: 40 bytes
  // at alignment 32 become (40 + 31) / 32 * 32 = 64.
  return std::aligned_alloc(align, (size + align - 1) / align * align);
}

inline void* OrThrow(void* memory) {
  if (memory == nullptr) {
    throw std::bad_alloc();
  }
  return memory;
}

}  // namespace jg::heap_detail

// The counting allocator pairs malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) { return jg::heap_detail::OrThrow(jg::heap_detail::AllocateCounted(size)); }
void* operator new[](std::size_t size) { return jg::heap_detail::OrThrow(jg::heap_detail::AllocateCounted(size)); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return jg::heap_detail::AllocateCounted(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return jg::heap_detail::AllocateCounted(size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
  return jg::heap_detail::OrThrow(jg::heap_detail::AllocateCountedAligned(size, alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return jg::heap_detail::OrThrow(jg::heap_detail::AllocateCountedAligned(size, alignment));
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return jg::heap_detail::AllocateCountedAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return jg::heap_detail::AllocateCountedAligned(size, alignment);
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
// The language calls the nothrow deletes itself when a constructor throws after a nothrow new.
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t, const std::nothrow_t&) noexcept { std::free(memory); }
