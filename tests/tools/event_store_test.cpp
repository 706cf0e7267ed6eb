#include <gtest/gtest.h>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <chrono>
#include <memory>
#include <string>

#include "tests/support/postgres_cluster.h"
#include "tests/support/run_game.h"
#include "tools/backend/event_store.h"

namespace jg::backend {
namespace {

// The same behaviour from both stores: what the lists show must not depend on where events live.
class EventStoreTest : public ::testing::TestWithParam<const char*> {
 protected:
  EventStoreTest() {
    if (Postgres()) {
      cluster_ = std::make_unique<jg::testing::PostgresCluster>();
      database_ = cluster_->ConnectionString(cluster_->CreateDatabase());
    } else {
      database_ = dir_ / "events.sqlite3";
    }
  }

  bool Postgres() const { return std::string(GetParam()) == "postgresql"; }
  // The stores read the date an event is received from the clock they are given, never the real one.
  std::unique_ptr<EventStore> Open() {
    return OpenEventStore({.database = database_, .clock = [this] { return kReceivedAt + later_; }});
  }

  static constexpr std::chrono::system_clock::time_point kReceivedAt{std::chrono::milliseconds(1'798'192'800'250)};

  // Sets the stored schema version behind the store's back, as a newer backend would have left it.
  void WriteSchemaVersion(int version) {
    if (Postgres()) {
      PGconn* connection = PQconnectdb(database_.c_str());
      PQclear(PQexec(connection, ("UPDATE jellyglide_schema SET version = " + std::to_string(version)).c_str()));
      PQfinish(connection);
    } else {
      sqlite3* db = nullptr;
      sqlite3_open(database_.c_str(), &db);
      sqlite3_exec(db, ("PRAGMA user_version = " + std::to_string(version)).c_str(), nullptr, nullptr, nullptr);
      sqlite3_close(db);
    }
  }

  std::chrono::milliseconds later_{0};  // moves the stores' clock on from kReceivedAt
  jg::testing::TempDir dir_;
  std::unique_ptr<jg::testing::PostgresCluster> cluster_;
  std::string database_;
};

TEST_P(EventStoreTest, StoresEveryFieldAndListsNewestFirstWithCountsAndASessionFilter) {
  const auto store = Open();
  // Tabs, line breaks and backslashes are what end a field or a row in bulk loads.
  const std::string awkward = "a & b\t\\N\n\\.\r\\";
  EXPECT_EQ(store->Add({{"event", "A"}, {"session_uid", "one"}, {"comment", awkward}}, "event=A&session_uid=one"),
            AddOutcome::Stored);
  EXPECT_EQ(store->Add({{"event", "x'); DROP TABLE events;--"}, {"session_uid", "two"}}, "raw"), AddOutcome::Stored);
  EXPECT_EQ(store->Add({{"event", "A"}, {"session_uid", "one"}, {"os_version", ""}}, ""), AddOutcome::Stored);
  EXPECT_EQ(store->AddedSinceOpen(), 3);
  EXPECT_EQ(store->Count(), 3);

  const std::vector<StoredEvent> all = store->Latest({});
  ASSERT_EQ(all.size(), 3u);
  EXPECT_GT(all[0].id, all[1].id) << "newest first";
  EXPECT_EQ(all[0].fields,
            (std::map<std::string, std::string>{{"event", "A"}, {"session_uid", "one"}, {"os_version", ""}}))
      << "an empty value is kept, an absent key stays absent";
  EXPECT_EQ(all[1].fields.at("event"), "x'); DROP TABLE events;--");
  EXPECT_EQ(all[2].rawQuery, "event=A&session_uid=one");
  EXPECT_EQ(all[2].fields.at("comment"), awkward);
  EXPECT_EQ(all[2].receivedAt, "2026-12-25 10:00:00.250");

  EXPECT_EQ(store->Latest({.sessionUid = "one"}).size(), 2u);
  EXPECT_EQ(store->Latest({.sessionUid = "one", .limit = 1}).size(), 1u);
  EXPECT_TRUE(store->Latest({.sessionUid = "nobody"}).empty());
  EXPECT_EQ(store->CountsByName(std::nullopt),
            (std::map<std::string, std::int64_t>{{"A", 2}, {"x'); DROP TABLE events;--", 1}}));
  EXPECT_EQ(store->CountsByName("two"), (std::map<std::string, std::int64_t>{{"x'); DROP TABLE events;--", 1}}));
}

TEST_P(EventStoreTest, AReopenedStoreKeepsItsEventsAndASchemaFromANewerBackendIsRefused) {
  Open()->Add({{"event", "kept"}}, "");
  EXPECT_EQ(Open()->Count(), 1);
  WriteSchemaVersion(99);
  try {
    Open();
    FAIL() << "a newer schema was opened";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("newer"), std::string::npos) << error.what();
  }
}

TEST_P(EventStoreTest, TheDashboardsQueriesCountMinutesAndFindEachSessionsFirstArrivals) {
  const auto store = Open();
  const auto addAt = [&](int seconds, const char* event, const char* session) {
    later_ = std::chrono::seconds(seconds);
    ASSERT_EQ(store->Add({{"event", event}, {"session_uid", session}}, ""), AddOutcome::Stored);
  };
  addAt(0, "START", "one");   // 10:00:00.250
  addAt(30, "ROUND", "one");  // 10:00:30
  addAt(70, "ROUND", "one");  // 10:01:10, a second ROUND of the same session
  addAt(75, "START", "two");  // 10:01:15
  addAt(200, "x' OR 1=1 --", "two");

  const std::vector<MinuteCount> minutes = store->CountsPerMinute(std::nullopt, 2);
  ASSERT_EQ(minutes.size(), 2u) << "the latest two minutes that had events, oldest first";
  EXPECT_EQ(minutes[0].minute, "2026-12-25 10:01");
  EXPECT_EQ(minutes[0].count, 2);
  EXPECT_EQ(minutes[1].minute, "2026-12-25 10:03");
  ASSERT_EQ(store->CountsPerMinute("one", 60).size(), 2u);
  EXPECT_EQ(store->CountsPerMinute("one", 60)[0].count, 2);

  const std::vector<FirstArrival> arrivals = store->FirstArrivals({"START", "ROUND", "x' OR 1=1 --"}, 10);
  ASSERT_EQ(arrivals.size(), 4u);
  EXPECT_EQ(arrivals[1].sessionUid, "one");
  EXPECT_EQ(arrivals[1].event, "ROUND");
  EXPECT_EQ(arrivals[1].receivedAt, "2026-12-25 10:00:30.250") << "the first of the two";
  EXPECT_EQ(arrivals[3].event, "x' OR 1=1 --") << "a name is bound, never spliced";
  const std::vector<FirstArrival> latestSession = store->FirstArrivals({"START"}, 1);
  ASSERT_EQ(latestSession.size(), 1u);
  EXPECT_EQ(latestSession[0].sessionUid, "two") << "only the session heard from last";
  EXPECT_TRUE(store->FirstArrivals({}, 10).empty());
}

INSTANTIATE_TEST_SUITE_P(Stores, EventStoreTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return std::string(info.param); });

TEST(EventStoreChoice, ConnectionStringsGoToPostgresAndEverythingElseIsASqliteFile) {
  const struct {
    const char* database;
    bool postgres;
  } cases[] = {
      {"postgresql://jg@127.0.0.1:5432/events", true},
      {"postgres://jg:secret@db.example/events?sslmode=require", true},
      {"host=/tmp port=5432 dbname=events", true},
      {" dbname = events", true},
      {"events.sqlite3", false},
      {"/var/lib/jellyglide/backend.sqlite3", false},
      {"./host=x", false},
      {"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsPostgresConnectionString(c.database), c.postgres) << c.database;
  }
}

}  // namespace
}  // namespace jg::backend
