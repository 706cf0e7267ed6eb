// What one shop purchase costs on the main thread: six writes committed together, with the one sync
// to disk a purchase makes, and the same without the disk.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "game/economy/canon_player_props.h"
#include "game/economy/upgrade_base.h"
#include "platform/core/log.h"
#include "platform/core/player_prefs.h"
#include "platform/core/pref_store.h"

namespace {

namespace fs = std::filesystem;

// Buys round the three cards; the balance is topped up between timings so the money never runs out.
void BuyInALoop(benchmark::State& state, jg::PrefStore& store) {
  jg::Log::SetStderrEnabled(false);
  jg::PlayerPrefs::Install(&store);
  store.SetFloat("PLAYER_BALANCE", 1e30f);
  jg::CanonPlayerProps props(80);
  const char* names[] = {"HEIGHT", "STORAGE", "OFFLINE"};
  std::size_t next = 0;
  for (auto _ : state) {
    if (!jg::UpgradeBase::Buy(props, *props.GetSpecFieldByName(names[next++ % 3]))) {
      state.PauseTiming();
      props.ChangeBalance(1e30f);
      state.ResumeTiming();
    }
  }
  jg::PlayerPrefs::Install(nullptr);
  state.SetItemsProcessed(state.iterations());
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
