// What one shop purchase costs on the main thread: six writes committed together, with the one sync
// to disk a purchase makes, and the same without the disk.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "game/economy/canon_player_props.h"
#include "game/economy/specs/upgradeable_base.h"
#include "game/economy/upgrade_base.h"
#include "platform/core/log.h"
#include "platform/core/player_prefs.h"
#include "platform/core/pref_store.h"

namespace {

namespace fs = std::filesystem;

// Buys round the three cards. Every timed purchase succeeds: once the next price passes what the
// balance can pay, the cards start over from their first level (untimed), so prices never outgrow the
// money and no refused purchase is measured.
void BuyInALoop(benchmark::State& state, jg::PrefStore& store) {
  jg::Log::SetStderrEnabled(false);
  jg::PlayerPrefs::Install(&store);
  constexpr float kBalance = 1e30f;
  const auto startOver = [&store] {
    store.DeleteAll();
    store.SetFloat("PLAYER_BALANCE", kBalance);
    return std::make_unique<jg::CanonPlayerProps>(80);
  };
  std::unique_ptr<jg::CanonPlayerProps> props = startOver();
  const char* names[] = {"HEIGHT", "STORAGE", "OFFLINE"};
  std::size_t next = 0;
  long refused = 0;
  long startedOver = 0;
  for (auto _ : state) {
    jg::UpgradeableSpecBase* spec = props->GetSpecFieldByName(names[next++ % 3]);
    if (!(std::ceil(spec->Cost()) <= props->Balance())) {
      state.PauseTiming();
      props = startOver();
      spec = props->GetSpecFieldByName(names[(next - 1) % 3]);
      ++startedOver;
      state.ResumeTiming();
    }
    if (!jg::UpgradeBase::Buy(*props, *spec)) {
      ++refused;
    }
  }
  props.reset();
  jg::PlayerPrefs::Install(nullptr);
  state.counters["refused"] = static_cast<double>(refused);
  state.counters["started_over"] = static_cast<double>(startedOver);
  state.SetItemsProcessed(state.iterations() - refused);
}

void PurchaseOnDisk(benchmark::State& state) {
  std::string pattern = (fs::temp_directory_path() / "jg_purchase_bench_XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    state.SkipWithError("no scratch directory");
    return;
  }
  {
    const std::unique_ptr<jg::PrefStore> store = jg::PrefStore::Open(pattern);
    BuyInALoop(state, *store);
  }
  std::error_code ignored;
  fs::remove_all(pattern, ignored);
}
BENCHMARK(PurchaseOnDisk)->Unit(benchmark::kMicrosecond);

void PurchaseInMemory(benchmark::State& state) {
  const std::unique_ptr<jg::PrefStore> store = jg::PrefStore::OpenInMemory();
  BuyInALoop(state, *store);
}
BENCHMARK(PurchaseInMemory)->Unit(benchmark::kMicrosecond);

}  // namespace
