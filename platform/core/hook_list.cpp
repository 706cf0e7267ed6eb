#include "platform/core/hook_list.h"

#include "platform/core/component.h"

namespace jg {

void HookList::Add(Component& component) {
  if (component.*slot_ != kNoSlot) {
    return;
  }
  component.*slot_ = static_cast<std::uint32_t>(entries_.size());
  entries_.push_back(&component);
}

void HookList::Remove(Component& component) {
  const std::uint32_t slot = component.*slot_;
  if (slot == kNoSlot) {
    return;
  }
  entries_[slot] = nullptr;
  component.*slot_ = kNoSlot;
  dirty_ = true;
}

bool HookList::Contains(const Component& component) const { return component.*slot_ != kNoSlot; }

void HookList::Compact() {
  if (!dirty_) {
    return;
  }
  std::size_t kept = 0;
  for (Component* component : entries_) {
    if (component != nullptr) {
      component->*slot_ = static_cast<std::uint32_t>(kept);
      entries_[kept++] = component;
    }
  }
  entries_.resize(kept);
  dirty_ = false;
}

}  // namespace jg
