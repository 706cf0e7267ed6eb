/*
 * Checks that SlotMap ids go stale on erase, that the remaining values stay reachable and packed,
 * and that an id survives packing.
 */
#include "platform/physics/slot_map.h"

#include <gtest/gtest.h>

#include <string>

namespace jg {
namespace {

TEST(SlotMapTest, ErasedIdStaysStaleWhenItsSlotIsReused) {
  SlotMap<std::string> map;
  const SlotId first = map.Insert("first");
  map.Erase(first);
  const SlotId reuse = map.Insert("reuse");
  // The index alone can't tell the two ids apart, so the stale lookup must fail on the rest of the
  // id.
  EXPECT_EQ(reuse.index, first.index);
  EXPECT_EQ(map.Find(first), nullptr);
  ASSERT_NE(map.Find(reuse), nullptr);
  EXPECT_EQ(*map.Find(reuse), "reuse");
  map.Erase(first);  // a stale erase leaves the new entry alone
  EXPECT_NE(map.Find(reuse), nullptr);
  EXPECT_EQ(map.Find(SlotId{}), nullptr);
}

TEST(SlotMapTest, ErasingKeepsTheOthersReachableAndDense) {
  SlotMap<int> map;
  const SlotId a = map.Insert(1);
  const SlotId b = map.Insert(2);
  const SlotId c = map.Insert(3);
  map.Erase(a);
  ASSERT_EQ(map.Size(), 2u);
  EXPECT_EQ(*map.Find(b), 2);
  EXPECT_EQ(*map.Find(c), 3);
  int sum = 0;
  for (const int value : map.Values()) sum += value;
  EXPECT_EQ(sum, 5);
}

// The second number has its top bit set, which would expose sign extension while packing.
TEST(SlotIdTest, PackingRoundTrips) {
  const SlotId id{7, 0xdeadbeefu};
  EXPECT_EQ(SlotId::FromPacked(id.Packed()), id);
}

}  // namespace
}  // namespace jg
