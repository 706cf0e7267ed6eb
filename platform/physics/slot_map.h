#pragma once
// SlotMap<T>: values kept densely (so a per-step pass over them is a plain array walk) and reached by
// SlotIds that stay valid while other entries come and go. Erasing moves the last value into the gap,
// so references into the map last only until the next insert or erase.

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "platform/physics/slot_id.h"

namespace jg {

template <class T>
class SlotMap {
 public:
  SlotId Insert(T value) {
    const std::uint32_t slotIndex = TakeFreeSlot();
    Slot& slot = slots_[slotIndex];
    slot.dense = static_cast<std::uint32_t>(values_.size());
    values_.push_back(std::move(value));
    denseToSlot_.push_back(slotIndex);
    return {slotIndex, slot.generation};
  }

  // A stale or empty id is ignored.
  void Erase(SlotId id) {
    if (Find(id) == nullptr) {
      return;
    }
    Slot& slot = slots_[id.index];
    const std::uint32_t gap = slot.dense;
    const std::uint32_t last = static_cast<std::uint32_t>(values_.size() - 1);
    if (gap != last) {
      values_[gap] = std::move(values_[last]);
      denseToSlot_[gap] = denseToSlot_[last];
      slots_[denseToSlot_[gap]].dense = gap;
    }
    values_.pop_back();
    denseToSlot_.pop_back();
    ++slot.generation;
    slot.dense = kFree;
    freeSlots_.push_back(id.index);
  }

  T* Find(SlotId id) {
    const std::uint32_t dense = DenseIndexOf(id);
    return dense == kFree ? nullptr : &values_[dense];
  }
  const T* Find(SlotId id) const {
    const std::uint32_t dense = DenseIndexOf(id);
    return dense == kFree ? nullptr : &values_[dense];
  }

  // Where the id's value stands in Values(); past the end for a stale or empty id.
  std::uint32_t DenseIndex(SlotId id) const { return DenseIndexOf(id); }

  std::span<T> Values() { return values_; }
  std::span<const T> Values() const { return values_; }
  std::size_t Size() const { return values_.size(); }

 private:
  static constexpr std::uint32_t kFree = SlotId::kNoIndex;

  struct Slot {
    std::uint32_t dense = kFree;
    std::uint32_t generation = 0;
  };

  std::uint32_t DenseIndexOf(SlotId id) const {
    if (id.index >= slots_.size() || slots_[id.index].generation != id.generation) {
      return kFree;
    }
    return slots_[id.index].dense;
  }

  std::uint32_t TakeFreeSlot() {
    if (freeSlots_.empty()) {
      slots_.emplace_back();
      return static_cast<std::uint32_t>(slots_.size() - 1);
    }
    const std::uint32_t index = freeSlots_.back();
    freeSlots_.pop_back();
    return index;
  }

  std::vector<T> values_;
  std::vector<std::uint32_t> denseToSlot_;
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> freeSlots_;
};

}  // namespace jg
