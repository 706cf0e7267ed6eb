/*
 * Keeps the entries and the slot number stored in each component in step: adding appends, removing
 * blanks the entry in place, and compacting renumbers the survivors.
 */
#include "platform/core/hook_list.h"

#include "platform/core/component.h"

namespace jg {

static_assert(HookList::kOwnFieldsOffset == sizeof(Component), "the prefetch aims at the first field past the base");

void HookList::Add(Component& component) {
  if (component.*slot_ != kNoSlot) {
    return;
  }
  component.*slot_ = static_cast<std::uint32_t>(entries_.size());
  entries_.push_back({&component, nullptr});
}

void HookList::Remove(Component& component) {
  const std::uint32_t slot = component.*slot_;
  if (slot == kNoSlot) {
    return;
  }
  entries_[slot] = {};
  component.*slot_ = kNoSlot;
  dirty_ = true;
}

bool HookList::Contains(const Component& component) const { return component.*slot_ != kNoSlot; }

void HookList::SetRunnable(Component& component, bool runnable) {
  const std::uint32_t slot = component.*slot_;
  // Without a call field there is no hook to pick, and call_ must not be dereferenced.
  if (slot == kNoSlot || call_ == nullptr) {
    return;
  }
  entries_[slot].call = runnable ? component.hooks_->*call_ : nullptr;
}

void HookList::Compact() {
  if (!dirty_) {
    return;
  }
  std::size_t kept = 0;
  for (const Entry& entry : entries_) {
    if (entry.component != nullptr) {
      // kept never passes the entry being read, so nothing unread is overwritten: A, cleared, C
      // becomes A, C, and C's slot goes from 2 to 1.
      entry.component->*slot_ = static_cast<std::uint32_t>(kept);
      entries_[kept++] = entry;
    }
  }
  entries_.resize(kept);
  dirty_ = false;
}

}  // namespace jg
