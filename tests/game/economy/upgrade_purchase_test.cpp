// Buying upgrades: the price check, prices past the int range, and purchases that survive a kill.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "game/economy/canon_player_props.h"
#include "game/economy/upgrade_base.h"
#include "tests/game/economy/counting_vfs.h"
#include "tests/game/economy/prefs_fixture.h"

namespace jg {
namespace {

namespace fs = std::filesystem;

class UpgradePurchaseTest : public testing::PrefsTest {};

TEST_F(UpgradePurchaseTest, ChargesTheRoundedUpCostAsAFloatWhenTheBalanceCoversIt) {
  const struct {
    float balance;
    float cost;
    bool bought;
    float balanceAfter;
  } cases[] = {
      {100.0f, 100.0f, true, 0.0f},
      {116.5f, 117.0f, false, 116.5f},
      {117.0f, 116.2f, true, 0.0f},  // the price is the cost rounded up
      // Past the int range the price is what the label shows, not 2,147,483,647.
      {5e9f, 3e9f, true, 2e9f},
      {2.5e9f, 3e9f, false, 2.5e9f},
      {3e9f, 2.2e9f, true, 8e8f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.balance) + " for " + ::testing::PrintToString(c.cost));
    store->DeleteAll();
    store->SetFloat("PLAYER_BALANCE", c.balance);
    store->SetFloat("HEIGHTCOST", c.cost);
    CanonPlayerProps props(80);
    UpgradeableSpecBase& height = *props.GetSpecFieldByName("HEIGHT");
    EXPECT_EQ(UpgradeBase::Buy(props, height), c.bought);
    EXPECT_EQ(props.Balance(), c.balanceAfter);
    EXPECT_EQ(store->GetFloat("PLAYER_BALANCE"), c.balanceAfter);
    EXPECT_EQ(height.SpecValue(), c.bought ? 30.0f : 20.0f);
  }
}

TEST_F(UpgradePurchaseTest, RefusalLogsThePriceAndTheBalance) {
  store->SetFloat("PLAYER_BALANCE", 116.5f);
  store->SetFloat("HEIGHTCOST", 117.0f);
  CanonPlayerProps props(80);
  EXPECT_FALSE(UpgradeBase::Buy(props, *props.GetSpecFieldByName("HEIGHT")));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Not enough balance for feature upgrade. Cost = 117  _props.Balance 116.5"));
  EXPECT_FALSE(store->HasKey("HEIGHTSPEC_VALUE"));
}

// What a purchase leaves in the store: the balance, and each spec's value, cost and count (nullopt
// where a key is absent).
struct Ledger {
  std::optional<float> balance;
  std::array<std::optional<float>, 3> values;
  std::array<std::optional<float>, 3> costs;
  std::array<std::optional<int>, 3> counts;
  bool operator==(const Ledger&) const = default;
};

constexpr std::array<const char*, 3> kSpecNames{"HEIGHT", "STORAGE", "OFFLINE"};
constexpr float kStartingBalance = 1e6f;

Ledger ReadLedger(const PrefStore& store) {
  const auto number = [&store](const std::string& key) {
    return store.HasKey(key) ? std::optional<float>(store.GetFloat(key)) : std::nullopt;
  };
  Ledger ledger;
  ledger.balance = number("PLAYER_BALANCE");
  for (std::size_t i = 0; i < kSpecNames.size(); ++i) {
    const std::string prefix = kSpecNames[i];
    ledger.values[i] = number(prefix + "SPEC_VALUE");
    ledger.costs[i] = number(prefix + "COST");
    ledger.counts[i] = store.HasKey(prefix) ? std::optional<int>(store.GetInt(prefix)) : std::nullopt;
  }
  return ledger;
}

// The shop bought from in a fixed order, as fast as it can: HEIGHT, STORAGE, OFFLINE, HEIGHT, ...
// Returns when the money runs out; `afterEach` hears the number of purchases made so far.
template <class AfterEach>
void BuyInALoop(AfterEach afterEach) {
  CanonPlayerProps props(80);
  for (int bought = 0;; ++bought) {
    UpgradeableSpecBase& spec = *props.GetSpecFieldByName(kSpecNames[bought % kSpecNames.size()]);
    if (!UpgradeBase::Buy(props, spec)) {
      return;
    }
    afterEach(bought + 1);
  }
}

// Every state a complete sequence of purchases leaves: index n holds the store after n purchases.
std::vector<Ledger> EveryCompleteState() {
  const std::unique_ptr<PrefStore> replay = PrefStore::OpenInMemory();
  PlayerPrefs::Install(replay.get());
  replay->SetFloat("PLAYER_BALANCE", kStartingBalance);
  std::vector<Ledger> states{ReadLedger(*replay)};
  BuyInALoop([&](int) { states.push_back(ReadLedger(*replay)); });
  PlayerPrefs::Install(nullptr);
  return states;
}

[[noreturn]] void BuyUntilKilled(const fs::path& dataDir, int acknowledgements) {
  Log::SetListener({});
  Log::SetStderrEnabled(false);
  const std::unique_ptr<PrefStore> store = PrefStore::Open(dataDir);
  PlayerPrefs::Install(store.get());
  BuyInALoop([acknowledgements](int bought) {
    if (write(acknowledgements, &bought, sizeof bought) != static_cast<ssize_t>(sizeof bought)) {
      _exit(EXIT_FAILURE);
    }
  });
  _exit(EXIT_SUCCESS);
}

TEST_F(UpgradePurchaseTest, AKillAtAnyMomentLeavesTheStateOfACompleteSequenceOfPurchases) {
  constexpr int kKills = 200;
  const std::vector<Ledger> states = EveryCompleteState();
  ASSERT_GT(states.size(), 30u) << "the starting balance buys a long sequence";

  // A kill, unlike a power cut, leaves the page cache alone, so the syncs prove nothing here; memory
  // backed files keep 200 rounds of them quick.
  std::error_code noShm;
  const fs::path scratch = fs::is_directory("/dev/shm", noShm) ? fs::path("/dev/shm") : fs::temp_directory_path();
  std::string pattern = (scratch / "jg_purchase_kill_XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path root = pattern;
  std::mt19937 random(20261223);
  int killedMidWay = 0;
  for (int round = 0; round < kKills; ++round) {
    SCOPED_TRACE("kill " + std::to_string(round));
    const fs::path dataDir = root / std::to_string(round);
    PrefStore::Open(dataDir)->SetFloat("PLAYER_BALANCE", kStartingBalance);

    std::array<int, 2> fds{};
    ASSERT_EQ(pipe(fds.data()), 0);
    const pid_t pid = fork();
    ASSERT_NE(pid, -1);
    if (pid == 0) {
      close(fds[0]);
      BuyUntilKilled(dataDir, fds[1]);
    }
    close(fds[1]);
    // Some purchases first, then a moment that can fall anywhere inside the next one.
    const int waitFor = std::uniform_int_distribution<int>(0, 3)(random);
    int acknowledged = 0;
    for (int got = 0; acknowledged < waitFor && read(fds[0], &got, sizeof got) == sizeof got;) {
      acknowledged = got;
    }
    usleep(std::uniform_int_distribution<useconds_t>(0, 3000)(random));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    for (int got = 0; read(fds[0], &got, sizeof got) == sizeof got;) {
      acknowledged = got;
    }
    close(fds[0]);
    killedMidWay += WIFSIGNALED(status) ? 1 : 0;

    const Ledger found = ReadLedger(*PrefStore::Open(dataDir));
    const auto match = std::find(states.begin(), states.end(), found);
    ASSERT_NE(match, states.end()) << "a store no complete sequence of purchases leaves";
    const auto purchases = static_cast<int>(match - states.begin());
    EXPECT_GE(purchases, acknowledged) << "a purchase that had returned was lost";
    EXPECT_LE(purchases, acknowledged + 1) << "only the purchase in flight may be ahead";
    std::error_code ignored;
    fs::remove_all(dataDir, ignored);
  }
  // A loaded machine may let a child run to the end of its money before the kill lands; the test
  // shows something only while most kills fall mid-sequence.
  EXPECT_GT(killedMidWay, kKills / 2) << "most children were still buying when they were killed";
  EXPECT_FALSE(log.Contains(LogLevel::Error, "")) << "no store was damaged";
  std::error_code ignored;
  fs::remove_all(root, ignored);
}

TEST_F(UpgradePurchaseTest, APurchaseSyncsToDiskOnce) {
  std::string pattern = (fs::temp_directory_path() / "jg_purchase_sync_XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path dataDir = pattern;
  {
    const testing::CountingVfs counting;
    const std::unique_ptr<PrefStore> disk = PrefStore::Open(dataDir);
    PlayerPrefs::Install(disk.get());
    disk->SetFloat("PLAYER_BALANCE", kStartingBalance);
    CanonPlayerProps props(80);
    constexpr int kPurchases = 12;
    const int before = counting.Syncs();
    for (int i = 0; i < kPurchases; ++i) {
      ASSERT_TRUE(UpgradeBase::Buy(props, *props.GetSpecFieldByName(kSpecNames[i % kSpecNames.size()])));
    }
    EXPECT_EQ(counting.Syncs() - before, kPurchases) << "six writes, one commit, one sync";
    PlayerPrefs::Install(store.get());
  }
  std::error_code ignored;
  fs::remove_all(dataDir, ignored);
}

}  // namespace
}  // namespace jg
