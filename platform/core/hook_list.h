#pragma once
// HookList: the components that get one kind of frame hook, in the order they were added.
//
// Each component remembers its slot in every list it is on, so taking it off is one store: the slot
// is cleared and the list is compacted once, at the end of the frame, never while it is walked.
// Walks go by index up to the length the walk began with and skip cleared slots.

#include <cstdint>
#include <limits>
#include <vector>

namespace jg {

class Component;

class HookList {
 public:
  static constexpr std::uint32_t kNoSlot = std::numeric_limits<std::uint32_t>::max();
  using SlotField = std::uint32_t Component::*;
  static constexpr std::size_t kPrefetchDistance = 8;

  explicit HookList(SlotField slot) : slot_(slot) {}

  void Add(Component& component);
  void Remove(Component& component);
  bool Contains(const Component& component) const;
  // Drops cleared slots, keeping the order of the rest.
  void Compact();

  std::size_t Size() const { return entries_.size(); }
  Component* At(std::size_t index) const { return index < entries_.size() ? entries_[index] : nullptr; }
  bool Dirty() const { return dirty_; }
  // Components live wherever they were allocated: asking for one a few calls ahead of its hook lets
  // its memory arrive while the hooks before it run.
  void PrefetchAhead(std::size_t index) const {
    const std::size_t ahead = index + kPrefetchDistance;
    if (ahead < entries_.size() && entries_[ahead] != nullptr) {
      __builtin_prefetch(entries_[ahead]);
    }
  }

 private:
  std::vector<Component*> entries_;
  SlotField slot_;
  bool dirty_ = false;
};

}  // namespace jg
