#pragma once
// SlotId: a handle into a SlotMap. It goes stale when its entry is erased, even if the slot is reused,
// so Box2D user data and queued contacts can carry one without ever pointing at freed memory.

#include <cstdint>
#include <limits>

namespace jg {

struct SlotId {
  static constexpr std::uint32_t kNoIndex = std::numeric_limits<std::uint32_t>::max();

  std::uint32_t index = kNoIndex;
  std::uint32_t generation = 0;

  bool Valid() const { return index != kNoIndex; }
  bool operator==(const SlotId&) const = default;

  // One integer, for Box2D's pointer-sized user data.
  std::uint64_t Packed() const { return (static_cast<std::uint64_t>(generation) << 32) | index; }
  static SlotId FromPacked(std::uint64_t packed) {
    return {static_cast<std::uint32_t>(packed & 0xffffffffu), static_cast<std::uint32_t>(packed >> 32)};
  }
};

}  // namespace jg
