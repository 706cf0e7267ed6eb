/*
 * Tests single upgradeable specs: a value and a cost, loaded from the preference store when the
 * spec is built and raised together by Upgrade. The stored upgrade count picks the step and the
 * cost factor from the tables; the results are rounded up to whole numbers, stored under keys that
 * begin with the spec's prefix, and then passed to subscribers. The tests therefore fill the store
 * first, build the spec next, and compare the object with the store afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "game/economy/specs/fuel.h"
#include "game/economy/specs/height.h"
#include "game/economy/specs/offline.h"
#include "game/economy/specs/storage.h"
#include "platform/core/number_text.h"
#include "platform/core/pref_transaction.h"
#include "tests/game/economy/prefs_fixture.h"

namespace jg {
namespace {

constexpr int kIntMax = std::numeric_limits<int>::max();

using SpecFactory = std::function<std::unique_ptr<UpgradeableSpecBase>()>;

// With `linear` the step is added to the value, otherwise the value is multiplied by it. The
// tables are captured by value, so the factory can be called after the arguments are gone.
SpecFactory HeightWith(std::vector<float> steps, std::vector<float> costFactors, bool linear = true) {
  return [=] { return std::make_unique<HeightSpec>(steps, costFactors, linear); };
}

class UpgradeableSpecTest : public testing::PrefsTest {};

TEST_F(UpgradeableSpecTest, FreshStoreGivesEachKindItsDefaultsAndWritesNothing) {
  const struct {
    SpecFactory make;
    const char* prefix;
    float value;
    float cost;
  } cases[] = {
      {HeightWith({10.0f}, {1.17f}), "HEIGHT", 20.0f, 100.0f},
      {[] { return std::make_unique<StorageSpec>(std::vector{1.0f}, std::vector{1.17f}, true); }, "STORAGE", 5.0f,
       163.0f},
      {[] { return std::make_unique<OfflineSpec>(std::vector{2.0f}, std::vector{1.17f}, true); }, "OFFLINE", 4.0f,
       100.0f},
      {[] { return std::make_unique<FuelSpec>(std::vector{1.5f}, std::vector{1.5f}); }, "FUEL", 50.0f, 1000.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.prefix);
    const auto spec = c.make();
    EXPECT_EQ(spec->SpecPrefix(), c.prefix);
    EXPECT_EQ(spec->SpecValue(), c.value);
    EXPECT_EQ(spec->Cost(), c.cost);
    // The plain cast agrees with the rounding getter only because the defaults are whole numbers.
    EXPECT_EQ(spec->GetSpecIntValue(), static_cast<int>(c.value));
    EXPECT_EQ(spec->GetCostIntValue(), static_cast<int>(c.cost));
    EXPECT_FALSE(store->HasKey(spec->GetKey("SPEC_VALUE")));
    EXPECT_FALSE(store->HasKey(spec->GetKey("COST")));
  }
}

// Loading keeps the fraction as stored; only the whole-number getter rounds up, so 7.2 reads as 8
// there while SpecValue still gives 7.2.
TEST_F(UpgradeableSpecTest, StoredFractionalValueIsKeptUntilTheNextUpgradeRoundsItUp) {
  store->SetFloat("HEIGHTSPEC_VALUE", 7.2f);
  store->SetFloat("HEIGHTCOST", 150.0f);
  HeightSpec height({1.0f}, {1.17f}, true);
  StorageSpec storage({1.0f}, {1.17f}, true);
  EXPECT_EQ(height.SpecValue(), 7.2f);
  EXPECT_EQ(height.GetSpecIntValue(), 8);
  EXPECT_EQ(height.Cost(), 150.0f);
  EXPECT_EQ(storage.SpecValue(), 5.0f) << "another prefix keeps its own state";

  height.Upgrade();
  EXPECT_EQ(height.SpecValue(), 9.0f);  // 8.2 rounded up
  EXPECT_EQ(height.Cost(), 176.0f);     // 175.5 rounded up
  EXPECT_EQ(store->GetFloat("HEIGHTSPEC_VALUE"), 9.0f);
  EXPECT_EQ(store->GetFloat("HEIGHTCOST"), 176.0f);
}

// The next cost grows from the rounded one, so the rounding adds up: 117 x 1.17 = 136.89 gives
// 137, then 160.29 gives 161, then 188.37 gives 189. Carrying the fractions along would give 188
// at that fourth upgrade.
TEST_F(UpgradeableSpecTest, CostGrowsBy117PercentRoundedUp) {
  const struct {
    SpecFactory make;
    std::vector<int> costs;
  } cases[] = {
      {HeightWith({10.0f}, {1.17f}), {100, 117, 137, 161, 189, 222, 260, 305, 357, 418, 490}},
      {[] { return std::make_unique<StorageSpec>(std::vector{1.0f}, std::vector{1.17f}, true); },
       {163, 191, 224, 263, 308, 361, 423, 495, 580, 679, 795}},
  };
  for (const auto& c : cases) {
    const auto spec = c.make();
    SCOPED_TRACE(spec->SpecPrefix());
    for (std::size_t i = 0; i < c.costs.size(); ++i) {
      SCOPED_TRACE(i);
      // Checked before upgrading, so index i is the cost after i upgrades and index 0 is the
      // default.
      EXPECT_EQ(spec->GetCostIntValue(), c.costs[i]);
      EXPECT_EQ(spec->Cost(), static_cast<float>(c.costs[i]));
      spec->Upgrade();
      EXPECT_EQ(store->GetFloat(spec->GetKey("COST")), spec->Cost()) << "stored at once";
    }
  }
}

// In the linear table 20 grows by 1, 2, 3 and 4 to 30, then by 4 again to 34 and 38. In the
// exponential one 50 x 1.5 = 75, 75 x 1.3 = 97.5 gives 98, 107.8 gives 108 and 110.16 gives 111;
// after that 1.02 repeats.
TEST_F(UpgradeableSpecTest, ValueFollowsTheStepTableAndRepeatsItsLastEntry) {
  const struct {
    const char* name;
    SpecFactory make;
    std::vector<float> values;
  } cases[] = {
      {"linear, one entry", HeightWith({10.0f}, {1.17f}), {20, 30, 40, 50, 60, 70}},
      {"linear, four entries",
       HeightWith({1.0f, 2.0f, 3.0f, 4.0f}, {1.17f, 1.17f, 1.17f, 1.17f}),
       {20, 21, 23, 26, 30, 34, 38}},
      {"exponential, four entries",
       [] {
         return std::make_unique<FuelSpec>(std::vector{1.5f, 1.3f, 1.1f, 1.02f}, std::vector{1.5f, 1.3f, 1.1f, 1.02f});
       },
       {50, 75, 98, 108, 111, 114, 117}},
      {"exponential height", HeightWith({2.0f}, {1.0f}, false), {20, 40, 80, 160}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Several cases use the HEIGHT keys, and a stored value or count would shift the next case's
    // start.
    store->DeleteAll();
    const auto spec = c.make();
    for (std::size_t i = 0; i < c.values.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(spec->SpecValue(), c.values[i]);
      spec->Upgrade();
      EXPECT_EQ(store->GetFloat(spec->GetKey("SPEC_VALUE")), spec->SpecValue()) << "stored at once";
    }
  }
}

// The value is raised and logged before the cost. The second upgrade starts from the rounded 75
// and takes the second entry of both tables, 1.3. The spacing inside the lines is part of what is
// compared.
TEST_F(UpgradeableSpecTest, UpgradeWritesItsTraceLines) {
  FuelSpec fuel({1.5f, 1.3f}, {1.5f, 1.3f});
  fuel.Upgrade();
  fuel.Upgrade();
  const std::vector<std::string> expected = {
      "FUEL SpecValue BEFORE =  50. Inc by *1.5",
      "FUEL SpecValue AFTER  =  75",
      "FUEL GetSpecIntValue() =   75",
      "FUEL Cost BEFORE =  1000. Inc by *1.5",
      "FUEL SpecValue BEFORE =  75. Inc by *1.3",
      "FUEL SpecValue AFTER  =  98",
      "FUEL GetSpecIntValue() =   98",
      "FUEL Cost BEFORE =  1500. Inc by *1.3",
  };
  EXPECT_EQ(InfoLines(), expected);
}

// The first subscriber reads the store from inside its callback. If the notice came before the
// writes, it would still find 7.2 there. Subscribers are called in the order they were added.
TEST_F(UpgradeableSpecTest, SubscribersHearTheRoundedValueAndCostAfterTheStoreHoldsThem) {
  store->SetFloat("HEIGHTSPEC_VALUE", 7.2f);
  HeightSpec height({10.0f}, {1.17f}, true);
  std::vector<std::string> heard;
  height.OnSpecUpgraded.Add([&heard](float value, float cost) {
    heard.push_back("first " + ToText(value) + " " + ToText(cost) + " stored " +
                    ToText(PlayerPrefs::GetFloat("HEIGHTSPEC_VALUE")) + " " +
                    ToText(PlayerPrefs::GetFloat("HEIGHTCOST")));
  });
  height.OnSpecUpgraded.Add(
      [&heard](float value, float cost) { heard.push_back("second " + ToText(value) + " " + ToText(cost)); });

  height.Upgrade();  // 17.2 and 116.99999 before rounding
  EXPECT_EQ(heard, (std::vector<std::string>{"first 18 117 stored 18 117", "second 18 117"}));
}

TEST_F(UpgradeableSpecTest, UpgradeCountSurvivesARestart) {
  const std::vector<float> steps = {1.5f, 1.3f, 1.1f, 1.02f};
  {
    FuelSpec fuel(steps, steps);
    fuel.Upgrade();
    fuel.Upgrade();
  }
  // The count sits under the bare prefix, without a suffix, and is what picks the next table
  // entry.
  EXPECT_EQ(store->GetInt("FUEL"), 2);
  // Starts from the stored value 98, cost 1950 and count 2, so its next upgrade gives 98 x 1.1 =
  // 107.8, rounded up to 108.
  FuelSpec restarted(steps, steps);
  restarted.Upgrade();
  EXPECT_EQ(restarted.SpecValue(), 108.0f) << "third step 1.1, not the first step again";
  EXPECT_EQ(restarted.Cost(), 2145.0f);  // 1950 x 1.1
  // That makes 13 upgrades over four table entries; the count rests at 4, the table's length,
  // while the last entry goes on being used.
  for (int i = 0; i < 10; ++i) restarted.Upgrade();
  EXPECT_EQ(store->GetInt("FUEL"), 4) << "the count stops growing past the table";
}

// A negative count is taken as the first entry, 50 x 1.5 = 75, and one past the end as the last,
// 50 x 1.02 = 51. Only the count is stored, so the value starts from its default of 50.
TEST_F(UpgradeableSpecTest, DamagedStoredCountStaysInsideTheTables) {
  const struct {
    int storedCount;
    float valueAfterUpgrade;
  } cases[] = {{-3, 75.0f}, {100, 51.0f}};
  const std::vector<float> steps = {1.5f, 1.3f, 1.1f, 1.02f};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.storedCount);
    store->DeleteAll();
    store->SetInt("FUEL", c.storedCount);
    FuelSpec fuel(steps, steps);
    fuel.Upgrade();
    EXPECT_EQ(fuel.SpecValue(), c.valueAfterUpgrade);
  }
}

TEST_F(UpgradeableSpecTest, WholeValuesSaturateAtTheIntRange) {
  const struct {
    float stored;
    int whole;
  } cases[] = {
      {2147483520.0f, 2147483520},  // the largest float below 2^31
      {2147483648.0f, kIntMax},    {3e9f, kIntMax}, {std::numeric_limits<float>::max(), kIntMax},
      {116.999992f, 117},          {0.25f, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.stored));
    store->SetFloat("HEIGHTSPEC_VALUE", c.stored);
    store->SetFloat("HEIGHTCOST", c.stored);
    const HeightSpec height({10.0f}, {1.17f}, true);
    EXPECT_EQ(height.GetSpecIntValue(), c.whole);
    EXPECT_EQ(height.GetCostIntValue(), c.whole);
  }
}

// The float cost has no cap at the int maximum, 3e9 x 1.17 = 3.51e9; only the whole-number getter
// clamps. Floats of this size are 256 apart, hence the comparison with a tolerance.
TEST_F(UpgradeableSpecTest, CostKeepsGrowingPastTheIntRange) {
  store->SetFloat("HEIGHTCOST", 3e9f);
  HeightSpec height({10.0f}, {1.17f}, true);
  height.Upgrade();
  EXPECT_FLOAT_EQ(height.Cost(), 3.51e9f);
  EXPECT_EQ(height.GetCostIntValue(), kIntMax);
}

// A cost has to be above zero, while a value may be zero but not negative. A string under a float
// key counts as unsound, but an integer is converted: 5000 becomes a cost of 5000 without a
// warning.
TEST_F(UpgradeableSpecTest, UnsoundStoredValuesAreReplacedByTheDefaultsWithAWarningNamingTheKey) {
  const struct {
    const char* name;
    // Puts the case's entries into the emptied store before the spec is built, since the checks
    // run on loading.
    std::function<void(PrefStore&)> store;
    float value;
    float cost;
    std::vector<std::string> warnedKeys;
  } cases[] = {
      {"negative price", [](PrefStore& s) { s.SetFloat("HEIGHTCOST", -50.0f); }, 20.0f, 100.0f, {"HEIGHTCOST"}},
      {"free", [](PrefStore& s) { s.SetFloat("HEIGHTCOST", 0.0f); }, 20.0f, 100.0f, {"HEIGHTCOST"}},
      {"negative height",
       [](PrefStore& s) { s.SetFloat("HEIGHTSPEC_VALUE", -3.0f); },
       20.0f,
       100.0f,
       {"HEIGHTSPEC_VALUE"}},
      {"both",
       [](PrefStore& s) {
         s.SetFloat("HEIGHTSPEC_VALUE", -1e9f);
         s.SetFloat("HEIGHTCOST", -0.5f);
       },
       20.0f,
       100.0f,
       {"HEIGHTCOST", "HEIGHTSPEC_VALUE"}},
      {"wrong kind", [](PrefStore& s) { s.SetString("HEIGHTCOST", "cheap"); }, 20.0f, 100.0f, {"HEIGHTCOST"}},
      {"integer for a float", [](PrefStore& s) { s.SetInt("HEIGHTCOST", 5000); }, 20.0f, 5000.0f, {}},
      {"zero height is a height", [](PrefStore& s) { s.SetFloat("HEIGHTSPEC_VALUE", 0.0f); }, 0.0f, 100.0f, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    store->DeleteAll();
    // Cleared for each case, or the warnings of earlier ones would be counted again below.
    log.entries.clear();
    c.store(*store);
    const HeightSpec height({10.0f}, {1.17f}, true);
    EXPECT_EQ(height.SpecValue(), c.value);
    EXPECT_EQ(height.Cost(), c.cost);
    std::vector<std::string> warnings;
    for (const testing::LogEntry& entry : log.entries) {
      if (entry.level == LogLevel::Warning) warnings.push_back(entry.message);
    }
    // The exact count catches a warning too many as well as a missing one; the cases with no keys
    // must load silently.
    ASSERT_EQ(warnings.size(), c.warnedKeys.size());
    for (const std::string& key : c.warnedKeys) {
      // The order of the warnings is left open. The quotes around the key keep it from matching as
      // part of a longer name.
      const bool named = std::any_of(warnings.begin(), warnings.end(), [&](const std::string& warning) {
        return warning.find("\"" + key + "\"") != std::string::npos;
      });
      EXPECT_TRUE(named) << key;
    }
  }
}

// Upgrade has to work inside a transaction the caller already holds and leave it open, so that the
// caller can add writes of its own, such as a new balance, to the same commit.
TEST_F(UpgradeableSpecTest, AnUpgradeCommitsItsValueCostAndCountTogether) {
  store->SetFloat("HEIGHTCOST", 100.0f);
  HeightSpec height({10.0f}, {1.17f}, true);
  {
    const PrefTransaction outer(store.get());
    height.Upgrade();
    EXPECT_TRUE(store->InTransaction()) << "the upgrade joins the caller's transaction";
  }
  // Read after `outer` has gone out of scope, so these are the values the finished transaction
  // left behind.
  EXPECT_EQ(store->GetFloat("HEIGHTSPEC_VALUE"), 30.0f);
  EXPECT_EQ(store->GetFloat("HEIGHTCOST"), 117.0f);
  EXPECT_EQ(store->GetInt("HEIGHT"), 1);
}

}  // namespace
}  // namespace jg
