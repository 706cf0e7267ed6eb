/*
 * Checks that the SQLite event store keeps to its limits on event count and file size by dropping
 * the oldest events, and that the backend goes on answering when its files can grow no further.
 * The cap tests drive the store directly on a temporary file. The last test runs the backend as a
 * process of its own and talks to it over HTTP, so the file size limit binds that process and not
 * the test runner.
 */
#include <gtest/gtest.h>

#include <httplib.h>

#include <filesystem>
#include <string>

#include "tests/support/backend_process.h"
#include "tests/support/run_game.h"
#include "tools/backend/publishing_backend.h"
#include "tools/backend/sqlite_event_store.h"

namespace jg::backend {
namespace {

// Gives 0 for a file that cannot be measured, such as one that does not exist; the error_code
// overload reports that without throwing.
std::uintmax_t FileSize(const std::filesystem::path& file) {
  std::error_code missing;
  const std::uintmax_t size = std::filesystem::file_size(file, missing);
  return missing ? 0 : size;
}

TEST(SqliteEventStoreCap, KeepsTheNewestEventsUpToTheCount) {
  jg::testing::TempDir dir;
  SqliteEventStore store({.database = dir / "events.sqlite3", .maxEvents = 50});
  // Numbers 0 to 119 go in, so a cap of 50 must leave 70 to 119.
  for (int n = 0; n < 120; ++n) {
    ASSERT_EQ(store.Add({{"comment", std::to_string(n)}}, ""), AddOutcome::Stored);
  }
  EXPECT_EQ(store.Count(), 50);
  const auto kept = store.Latest({.limit = 1000});
  EXPECT_EQ(kept.front().fields.at("comment"), "119");
  EXPECT_EQ(kept.back().fields.at("comment"), "70");
}

TEST(SqliteEventStoreCap, ALowerCountAppliesWhenTheFileIsOpenedAgain) {
  jg::testing::TempDir dir;
  {
    SqliteEventStore store({.database = dir / "events.sqlite3"});
    for (int n = 0; n < 30; ++n) {
      store.Add({{"comment", std::to_string(n)}}, "");
    }
  }
  // Nothing is added after this, so opening the file must do the trimming: of 0 to 29, a cap of 10
  // leaves 20 to 29.
  SqliteEventStore store({.database = dir / "events.sqlite3", .maxEvents = 10});
  EXPECT_EQ(store.Count(), 10);
  EXPECT_EQ(store.Latest({.limit = 1000}).back().fields.at("comment"), "20");
}

TEST(SqliteEventStoreCap, StaysWithinItsBytesByDroppingTheOldest) {
  jg::testing::TempDir dir;
  const std::int64_t cap = 256 * 1024;
  SqliteEventStore store({.database = dir / "events.sqlite3", .maxBytes = cap});
  const std::string filler(400, 'x');
  // Each event carries the 400 bytes twice, as a field and as the raw query, so 3000 of them bring
  // about 2.4 MB to a cap of 256 KiB.
  for (int n = 0; n < 3000; ++n) {
    ASSERT_EQ(store.Add({{"comment", std::to_string(n)}, {"device_name", filler}}, filler), AddOutcome::Stored) << n;
  }
  EXPECT_LE(FileSize(dir.Path() / "events.sqlite3"), static_cast<std::uintmax_t>(cap));
  EXPECT_LT(store.Count(), 3000);
  // By their text alone about 327 events fit in the cap, so a store that dropped nearly everything
  // to stay small would fail here.
  EXPECT_GT(store.Count(), 100);
  EXPECT_EQ(store.Latest({.limit = 1}).front().fields.at("comment"), "2999");
}

// A full disk, as the backend process sees it: every write past the limit fails. It must refuse
// events (503) rather than fail or stop, keep serving the game's configuration and time, and take
// no more room than it has.
TEST(SqliteEventStoreFullDisk, TheBackendGivesWayAndKeepsServing) {
  jg::testing::TempDir dir;
  const rlim_t limit = 192 * 1024;
  jg::testing::BackendProcess backend({"--db", dir / "backend.sqlite3"}, {.maxFileBytes = limit});
  httplib::Client client("127.0.0.1", backend.Port());
  const std::string filler(300, 'y');
  int refused = 0;
  int stored = 0;
  // Going on to 20 refusals shows that the backend still answers after the first one; 4000 events
  // bound the loop if none comes.
  for (int n = 0; n < 4000 && refused < 20; ++n) {
    const std::string target =
        std::string(kEventsPath) + "?event=E&comment=" + std::to_string(n) + "&device_name=" + filler;
    const auto answer = client.Get(target.c_str());
    ASSERT_TRUE(answer) << "the backend stopped answering after " << n << " events";
    ASSERT_TRUE(answer->status == 200 || answer->status == 503) << answer->status << " " << answer->body;
    (answer->status == 200 ? stored : refused) += 1;
  }
  EXPECT_GT(stored, 0);
  EXPECT_GT(refused, 0) << "the limit was never reached";
  const auto config = client.Get(kConfigPath);
  ASSERT_TRUE(config);
  EXPECT_EQ(config->status, 200);
  const auto time = client.Get(kTimePath);
  ASSERT_TRUE(time);
  EXPECT_EQ(time->status, 200);
  const auto listed = client.Get("/events.json");
  ASSERT_TRUE(listed);
  EXPECT_EQ(listed->status, 200);
  for (const char* file : {"backend.sqlite3", "backend.sqlite3-wal"}) {
    EXPECT_LE(FileSize(dir.Path() / file), limit) << file;
  }
  EXPECT_EQ(backend.Stop(), 0) << "a clean exit after SIGTERM";
}

}  // namespace
}  // namespace jg::backend
