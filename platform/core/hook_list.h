#pragma once
// HookList: the components that get one kind of frame hook, in the order they were added.
//
// Each entry holds what a pass needs, side by side with the others: the component and, while the
// component may run its hook, the call that runs it (none while it may not). The engine keeps the
// call up to date as the component is started, enabled, disabled, activated, deactivated, marked for
// destruction or left inert, so a pass reads this list and nothing of the components it skips.
//
// Each component remembers its slot in every list it is on, so taking it off is one store: the slot
// is cleared and the list is compacted once, at the end of the frame, never while it is walked.
// Walks go by index up to the length the walk began with and skip cleared slots.

#include <cassert>
#include <cstdint>
#include <limits>
#include <vector>

namespace jg {

class Component;
struct HookTable;

// Runs one hook of a component of a known type, without going through its virtual table.
using HookCall = void (*)(Component&);

class HookList {
 public:
  static constexpr std::uint32_t kNoSlot = std::numeric_limits<std::uint32_t>::max();
  using SlotField = std::uint32_t Component::*;
  using CallField = HookCall HookTable::*;
  static constexpr std::size_t kPrefetchDistance = 8;
  // Where a derived component's own fields begin: sizeof(Component), checked in hook_list.cpp.
  static constexpr std::size_t kOwnFieldsOffset = 72;

  struct Entry {
    Component* component = nullptr;  // none once taken off
    HookCall call = nullptr;         // none while the component may not run its hook
  };

  // `call` picks the hook out of each component's table; a list without one only keeps components.
  explicit HookList(SlotField slot, CallField call = nullptr) : slot_(slot), call_(call) {}

  // Added without a call: a component is never ready for its hooks when it joins.
  void Add(Component& component);
  void Remove(Component& component);
  bool Contains(const Component& component) const;
  // Arms or disarms the component's hook, if it is on the list.
  void SetRunnable(Component& component, bool runnable);
  // Drops cleared slots, keeping the order of the rest.
  void Compact();

  std::size_t Size() const { return entries_.size(); }
  const Entry& At(std::size_t index) const {
    assert(index < entries_.size());
    return entries_[index];
  }
  bool Dirty() const { return dirty_; }
  // Components live wherever they were allocated: asking for one a few calls ahead of its hook lets
  // its memory arrive while the hooks before it run. The call goes straight to the override, which
  // reads the component's own fields, past the base class, and not its virtual table or flags.
  void PrefetchAhead(std::size_t index) const {
    const std::size_t ahead = index + kPrefetchDistance;
    if (ahead < entries_.size() && entries_[ahead].call != nullptr) {
      __builtin_prefetch(reinterpret_cast<const char*>(entries_[ahead].component) + kOwnFieldsOffset);
    }
  }

 private:
  std::vector<Entry> entries_;
  SlotField slot_;
  CallField call_;
  bool dirty_ = false;
};

}  // namespace jg
