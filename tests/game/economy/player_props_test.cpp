/*
 * Checks the two sets of upgradeable specs, which share lookup by name but differ in specs and
 * price tables, and the player's balance that both load from PLAYER_BALANCE. State passes between
 * objects only through the fixture's preference store: one set writes, and a set built later reads
 * it back, as after a restart. So the store has to be arranged before a set is built.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/economy/canon_player_props.h"
#include "game/economy/player_props.h"
#include "tests/game/economy/prefs_fixture.h"

namespace jg {
namespace {

using PropsFactory = std::function<std::unique_ptr<PlayerPropsBase>()>;

// Factories instead of ready objects, so that a case can build a set after preparing the store,
// and build it again to reload. The 80 is the balance used when none is stored.
const PropsFactory kCanonSet = [] { return std::make_unique<CanonPlayerProps>(80); };
const PropsFactory kFuelSet = [] { return std::make_unique<PlayerProps>(80); };

struct ValueAndCost {
  float value;
  float cost;
  bool operator==(const ValueAndCost&) const = default;
};

class PlayerPropsTest : public testing::PrefsTest {};

// The match is exact: case and trailing spaces count, and a name that belongs only to the other
// set gives null.
TEST_F(PlayerPropsTest, SpecsAreFoundByTheirExactName) {
  const struct {
    const char* set;
    PropsFactory make;
    const char* name;
    std::optional<ValueAndCost> fresh;
  } cases[] = {
      {"canon", kCanonSet, "HEIGHT", ValueAndCost{20, 100}},
      {"canon", kCanonSet, "STORAGE", ValueAndCost{5, 163}},
      {"canon", kCanonSet, "OFFLINE", ValueAndCost{4, 100}},
      {"canon", kCanonSet, "height", std::nullopt},
      {"canon", kCanonSet, "HEIGHT ", std::nullopt},
      {"canon", kCanonSet, "", std::nullopt},
      {"canon", kCanonSet, "FUEL", std::nullopt},
      {"fuel", kFuelSet, "FUEL", ValueAndCost{50, 1000}},
      {"fuel", kFuelSet, "OFFLINE", ValueAndCost{4, 100}},
      {"fuel", kFuelSet, "HEIGHT", std::nullopt},
      {"fuel", kFuelSet, "fuel", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.set) + " '" + c.name + "'");
    const auto props = c.make();
    UpgradeableSpecBase* spec = props->GetSpecFieldByName(c.name);
    // An empty `fresh` marks a name that must not be found.
    if (!c.fresh) {
      EXPECT_EQ(spec, nullptr);
      continue;
    }
    ASSERT_NE(spec, nullptr);
    EXPECT_EQ(spec->SpecPrefix(), c.name);
    EXPECT_EQ((ValueAndCost{spec->SpecValue(), spec->Cost()}), *c.fresh);
    EXPECT_EQ(props->GetSpecFieldByName(c.name), spec) << "the set's own spec, not a new one";
  }
}

// A canon HEIGHT goes from 20 to 30 and its cost from 100 to 117; STORAGE costs 163 x 1.17 =
// 190.71, rounded up to 191. OFFLINE starts at 100 in both sets but rises to 117 in one and 150 in
// the other.
TEST_F(PlayerPropsTest, EachPurchaseUsesTheSetsTablesAndIsReloadedWithTheSet) {
  const struct {
    const char* set;
    PropsFactory make;
    const char* name;
    ValueAndCost upgraded;
  } cases[] = {
      {"canon", kCanonSet, "HEIGHT", {30, 117}}, {"canon", kCanonSet, "STORAGE", {6, 191}},
      {"canon", kCanonSet, "OFFLINE", {6, 117}}, {"fuel", kFuelSet, "FUEL", {75, 1500}},
      {"fuel", kFuelSet, "OFFLINE", {6, 150}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.set) + " " + c.name);
    // Both sets keep OFFLINE under the same keys, so an upgrade left by an earlier case would
    // change the later one.
    store->DeleteAll();
    // This set is a temporary that dies at the end of the statement; the upgrade survives only in
    // the store.
    c.make()->GetSpecFieldByName(c.name)->Upgrade();
    const auto reloaded = c.make();
    const UpgradeableSpecBase& spec = *reloaded->GetSpecFieldByName(c.name);
    EXPECT_EQ((ValueAndCost{spec.SpecValue(), spec.Cost()}), c.upgraded);
  }
}

// The fuel set alone would have raised the cost to 150. It shows 117 because the cost itself is
// stored and loaded, not worked out again from the set's own table.
TEST_F(PlayerPropsTest, BothSetsShareTheOfflineState) {
  CanonPlayerProps canon(80);
  canon.GetSpecFieldByName("OFFLINE")->Upgrade();
  PlayerProps fuelSet(80);
  const UpgradeableSpecBase& offline = *fuelSet.GetSpecFieldByName("OFFLINE");
  EXPECT_EQ((ValueAndCost{offline.SpecValue(), offline.Cost()}), (ValueAndCost{6, 117}));
}

// A stored zero or negative balance is a balance, not a missing one. The default of 5,000,000,000
// is past the 32-bit int range and must reach the float without being cut down.
TEST_F(PlayerPropsTest, DefaultBalanceAppliesOnlyWhenNoneIsStored) {
  const struct {
    std::optional<float> stored;
    std::int64_t defaultBalance;
    float balance;
  } cases[] = {
      {std::nullopt, 80, 80.0f},           {0.0f, 80, 0.0f}, {116.5f, 80, 116.5f}, {-20.0f, 80, -20.0f},
      {std::nullopt, 5'000'000'000, 5e9f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.balance);
    store->DeleteAll();
    if (c.stored) store->SetFloat("PLAYER_BALANCE", *c.stored);
    EXPECT_EQ(CanonPlayerProps(c.defaultBalance).Balance(), c.balance);
    EXPECT_EQ(PlayerProps(c.defaultBalance).Balance(), c.balance);
    EXPECT_EQ(store->HasKey("PLAYER_BALANCE"), c.stored.has_value()) << "loading writes nothing";
  }
}

// ChangeBalance takes the new total, not a difference: 80, then -36.5. AddToBalance adds to it:
// -36.5 + 1536.5 = 1500.
TEST_F(PlayerPropsTest, ChangeBalanceLogsAndStoresEvenAnUnchangedTotal) {
  CanonPlayerProps props(80);
  props.ChangeBalance(80.0f);
  // The fallback of -1 tells a missing key from a stored 80.
  EXPECT_EQ(store->GetFloat("PLAYER_BALANCE", -1.0f), 80.0f);
  props.ChangeBalance(-36.5f);
  props.AddToBalance(1536.5f);
  EXPECT_EQ(props.Balance(), 1500.0f);
  EXPECT_EQ(store->GetFloat("PLAYER_BALANCE"), 1500.0f);
  const std::vector<std::string> expected = {
      "Changing players balance from 80 to 80",
      "Changing players balance from 80 to -36.5",
      "Changing players balance from -36.5 to 1500",
  };
  EXPECT_EQ(InfoLines(), expected);
  EXPECT_EQ(CanonPlayerProps(80).Balance(), 1500.0f) << "the next scene reloads it";
}

// 16777216 is 2^24, from where floats are 2 apart. Adding 1 lands halfway and rounds back to the
// same number, yet the change is still logged, with seven significant digits.
TEST_F(PlayerPropsTest, BalanceIsA32BitFloat) {
  store->SetFloat("PLAYER_BALANCE", 16777216.0f);
  CanonPlayerProps props(80);
  props.AddToBalance(1.0f);
  EXPECT_EQ(props.Balance(), 16777216.0f);
  EXPECT_EQ(InfoLines().back(), "Changing players balance from 1.677722E+07 to 1.677722E+07");
}

}  // namespace
}  // namespace jg
