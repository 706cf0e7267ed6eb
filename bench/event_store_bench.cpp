// The event stores without HTTP in front: many request threads adding the game's events at once, to
// the capped SQLite log and to PostgreSQL (a throw-away cluster of the benchmark's own, started as
// the tests start theirs). Reports events per second committed; the gap to jellyglide-loadgen's
// figure through the server is what HTTP costs.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "tests/support/postgres_cluster.h"
#include "tools/backend/event_store.h"

namespace {

using jg::backend::AddOutcome;
using jg::backend::EventStore;

// Each benchmark thread runs the same AddEvents loop against one store shared by the whole
// process, so raising the thread count raises contention on that store. The stores are
// function-local statics: the first caller opens one, callers arriving meanwhile wait, and it
// stays open until exit. Later thread counts therefore add to a store that earlier ones have
// already written to.
const std::map<std::string, std::string>& GameEvent() {
  static const std::map<std::string, std::string> fields = {{"game_name", "jellyglide"},
                                                            {"game_version", "1.0.0"},
                                                            {"event", "HEIGHT_REACHED"},
                                                            {"event_num_value", "100"},
                                                            {"comment", ""},
                                                            {"created_at_utc", "2026-12-25 10:00:00.000"},
                                                            {"created_at_local", "2026-12-25 11:00:00.000"},
                                                            {"created_at", "2026-12-25 10:00:00.000"},
                                                            {"user_uid", "4f7a9c2e-5b1d-4e8a-9f3c-2d6b8a1e7c40"},
                                                            {"session_uid", "a1b2c3d4-e5f6-4a7b-8c9d-0e1f2a3b4c5d"},
                                                            {"os_info", "Linux 6.1"},
                                                            {"system_lang", "English"},
                                                            {"idfa", "00000000-0000-0000-0000-000000000000"},
                                                            {"os_version", ""},
                                                            {"device_model", "PC"},
                                                            {"device_name", "bench"},
                                                            {"ab_test", ""}};
  return fields;
}

// Not an encoding of GameEvent's fields, just 420 filler bytes passed to Add beside them. Built
// once, so no timed iteration pays for the string.
const std::string& RawQuery() {
  static const std::string query(420, 'q');
  return query;
}

EventStore& SqliteStore() {
  // The process id in the name keeps benchmarks running at the same time from opening one
  // another's database.
  static const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("jellyglide-bench-" + std::to_string(::getpid()) + ".sqlite3");
  static const std::unique_ptr<EventStore> store = jg::backend::OpenEventStore({.database = file.string()});
  return *store;
}

EventStore& PostgresStore() {
  // Must be declared before the store: statics are destroyed in reverse order, so the store goes
  // first, while its cluster still exists.
  static jg::testing::PostgresCluster cluster;
  static const std::unique_ptr<EventStore> store =
      jg::backend::OpenEventStore({.database = cluster.ConnectionString(cluster.CreateDatabase())});
  return *store;
}

void AddEvents(benchmark::State& state, EventStore& store) {
  // Local to each thread, so counting needs no lock; the library sums the threads' counters when
  // it reports.
  std::int64_t refused = 0;
  for (auto _ : state) {
    if (store.Add(GameEvent(), RawQuery()) != AddOutcome::Stored) {
      ++refused;
    }
  }
  // Every Add counts as an item, refused or not, so the rate equals stored events only while
  // refused is 0. Items are summed over threads: 16 threads of 1,000 iterations make 16,000.
  state.SetItemsProcessed(state.iterations());
  state.counters["refused"] = static_cast<double>(refused);
}

// The store is obtained before AddEvents enters its timed loop, so opening it isn't measured.
void BM_SqliteAdd(benchmark::State& state) { AddEvents(state, SqliteStore()); }
void BM_PostgresAdd(benchmark::State& state) { AddEvents(state, PostgresStore()); }

// Wall-clock time is the base for the rate, since a thread waiting on a lock or the disk uses
// almost no CPU time.
BENCHMARK(BM_SqliteAdd)->Threads(1)->Threads(16)->Threads(64)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_PostgresAdd)->Threads(1)->Threads(16)->Threads(64)->Threads(256)->UseRealTime()->MinTime(2.0);

}  // namespace
