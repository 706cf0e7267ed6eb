/*
 * Runs the PostgreSQL event store against a real database cluster, first directly, then behind
 * HTTP backends in this process, and finally behind separate backend processes under load. Each
 * test gets its own fixture and therefore its own database. The load tests record the comment of
 * every event answered as stored, disturb a backend or the database, end the load, and only then
 * compare the record with the events table. That table is read over a separate libpq connection,
 * so the check doesn't rely on the store's own reading calls.
 */
#include <gtest/gtest.h>

#include <httplib.h>
#include <libpq-fe.h>
#include <nlohmann/json.hpp>

#include <condition_variable>
#include <future>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/backend_process.h"
#include "tests/support/postgres_cluster.h"
#include "tools/backend/postgres_event_store.h"
#include "tools/backend/publishing_backend.h"
#include "tools/loadgen/event_load.h"

namespace jg::backend {
namespace {

using jg::testing::PostgresCluster;

// Gives the first column of each row as text, with a NULL as an empty string. A failed connection
// or query has no tuples and gives an empty vector, so callers must expect rows for a failure to
// show.
std::vector<std::string> Column(const std::string& database, const std::string& sql) {
  PGconn* connection = PQconnectdb(database.c_str());
  PGresult* result = PQexec(connection, sql.c_str());
  std::vector<std::string> values;
  for (int row = 0; row < PQntuples(result); ++row) {
    values.emplace_back(PQgetvalue(result, row, 0));
  }
  PQclear(result);
  PQfinish(connection);
  return values;
}

// The members initialise in the order they are declared, and each needs the one before: the
// cluster creates the database, and its name makes the connection string.
class PostgresEventStoreTest : public ::testing::Test {
 protected:
  PostgresCluster cluster;
  std::string name = cluster.CreateDatabase();
  std::string database = cluster.ConnectionString(name);
};

TEST_F(PostgresEventStoreTest, BackendsStartingAtOnceOnANewDatabaseMigrateItOnce) {
  std::vector<std::future<std::unique_ptr<EventStore>>> opening;
  for (int n = 0; n < 4; ++n) {
    // The async policy gives every opening its own thread. A deferred one would run only inside
    // get(), one after another, and the openings would never compete.
    opening.push_back(std::async(std::launch::async, [this] { return OpenEventStore({.database = database}); }));
  }
  for (auto& store : opening) {
    EXPECT_EQ(store.get()->Count(), 0);
  }
  // Comparing the whole column also catches a repeated migration that adds a second version row.
  EXPECT_EQ(Column(database, "SELECT version FROM jellyglide_schema"),
            std::vector<std::string>{std::to_string(PostgresEventStore::SchemaVersion())});
}

TEST_F(PostgresEventStoreTest, BytesPostgresCannotHoldAreStoredAsReplacementCharacters) {
  PostgresEventStore store({.database = database});
  // The explicit length 6 keeps the NUL and the x after it, where a plain literal would end at the
  // NUL. The 0xFF and the NUL each become the three bytes EF BF BD, so 6 bytes come back as 10.
  // The lone C3 ending the query is a cut-off sequence and becomes one replacement.
  EXPECT_EQ(store.Add({{"event", std::string("bad\xFF\0x", 6)}, {"comment", "gr\xC3\xBC\xC3\x9F"}}, "q=\xC3"),
            AddOutcome::Stored);
  const StoredEvent stored = store.Latest({}).at(0);
  EXPECT_EQ(stored.fields.at("event"), "bad\xEF\xBF\xBD\xEF\xBF\xBDx");
  EXPECT_EQ(stored.fields.at("comment"), "gr\xC3\xBC\xC3\x9F");
  EXPECT_EQ(stored.rawQuery, "q=\xEF\xBF\xBD");
}

// While the database is away, events are answered 503 (never 200) and the lists too; once it is
// back the backend reconnects by itself.
TEST_F(PostgresEventStoreTest, ALostDatabaseIsAnswered503UntilTheBackendHasReconnected) {
  std::vector<std::string> lines;
  // Declared before the backend, as is the vector, so both outlive the log callback that refers to
  // them.
  std::mutex linesMutex;
  PublishingBackend backend(BackendOptions{.database = database, .storeLog = [&](const std::string& line) {
                                             const std::lock_guard lock(linesMutex);
                                             lines.push_back(line);
                                           }});
  backend.Start();
  httplib::Client client("127.0.0.1", backend.Port());
  const std::string event = std::string(kEventsPath) + "?event=E&session_uid=s";
  ASSERT_EQ(client.Get(event.c_str())->status, 200);

  cluster.Crash();
  for (int attempt = 0; attempt < 2; ++attempt) {  // the first may find out the hard way
    const auto refused = client.Get(event.c_str());
    // True only when an HTTP answer arrived, so a dropped connection doesn't pass for a refusal.
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 503);
    EXPECT_EQ(refused->get_header_value("Retry-After"), "1");
  }
  const auto listWhileAway = client.Get("/events.json");
  EXPECT_EQ(listWhileAway->status, 503) << listWhileAway->body;

  cluster.StartAgainOnTheSamePort();
  int status = 0;
  // Sleeps for at most 20 seconds in all (1000 times 20 ms). The loop ends at the first 200, so it
  // adds exactly one stored event; with the one from before the crash the total is 2, and no
  // refused attempt may appear in it.
  for (int attempt = 0; attempt < 1000 && status != 200; ++attempt) {
    status = client.Get(event.c_str())->status;
    if (status != 200) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  ASSERT_EQ(status, 200) << "the backend never reconnected";
  const auto listing = nlohmann::json::parse(client.Get("/events.json")->body);
  EXPECT_EQ(listing["total"], 2) << "exactly the events answered 200";
  const std::lock_guard lock(linesMutex);
  // One line for the loss and one for the recovery, however many requests failed in between. The
  // assertion also guards the two indexes below.
  ASSERT_EQ(lines.size(), 2u) << ::testing::PrintToString(lines);
  EXPECT_NE(lines[0].find("lost the event database"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("is back"), std::string::npos) << lines[1];
}

TEST_F(PostgresEventStoreTest, TwoBackendsOnOneDatabaseServeTheSameEvents) {
  PublishingBackend first(BackendOptions{.database = cluster.Uri(name)});
  PublishingBackend second(BackendOptions{.database = database});
  first.Start();
  second.Start();
  httplib::Client toFirst("127.0.0.1", first.Port());
  httplib::Client toSecond("127.0.0.1", second.Port());
  // The second event is sent only after the first has been answered, which fixes the order checked
  // below, newest first.
  ASSERT_EQ(toFirst.Get((std::string(kEventsPath) + "?event=FROM_FIRST&session_uid=s").c_str())->status, 200);
  ASSERT_EQ(toSecond.Get((std::string(kEventsPath) + "?event=FROM_SECOND&session_uid=s").c_str())->status, 200);
  const auto fromFirst = nlohmann::json::parse(toFirst.Get("/events.json?session=s")->body);
  const auto fromSecond = nlohmann::json::parse(toSecond.Get("/events.json?session=s")->body);
  EXPECT_EQ(fromFirst, fromSecond);
  EXPECT_EQ(fromFirst["total"], 2);
  EXPECT_EQ(fromFirst["events"][0]["event"], "FROM_SECOND");
  EXPECT_EQ(toFirst.Get("/?session=s")->body, toSecond.Get("/?session=s")->body);
}

// Load from several clients whose acknowledged events are kept, so that after a failure every one
// of them can be looked for in the database.
class AcknowledgedLoad {
 public:
  AcknowledgedLoad(std::vector<std::string> baseUrls, int clients) {
    options_.baseUrls = std::move(baseUrls);
    options_.clients = clients;
    // Far above the few thousand events the tests wait for, so the count doesn't end a run early.
    options_.maxEvents = 1'000'000;
    options_.maxDuration = std::chrono::minutes(4);  // a bound for a broken run, not a measurement
    options_.stop = &stop_;
    options_.onAcknowledged = [this](const std::string& comment) {
      const std::lock_guard lock(mutex_);
      acknowledged_.insert(comment);
      changed_.notify_all();
    };
    // Started last, because the run reads options_ from another thread and nothing may change
    // there afterwards.
    running_ = std::async(std::launch::async, [this] { return loadgen::RunEventLoad(options_); });
  }
  // Covers a test that leaves early on a failed assertion: the run is told to stop and waited for
  // while the members its callback uses still exist.
  ~AcknowledgedLoad() { Finish(); }

  // Waits until this many more events than now have been acknowledged; false if the run ended first.
  bool WaitForMore(std::size_t count) {
    std::unique_lock lock(mutex_);
    // Counted from the moment of the call: with 2150 acknowledged, asking for 2000 more waits for
    // 4150. The condition looks only at the count, so a run that stalls gives false once the two
    // minutes are up.
    const std::size_t target = acknowledged_.size() + count;
    return changed_.wait_for(lock, std::chrono::minutes(2), [&] { return acknowledged_.size() >= target; });
  }

  loadgen::EventLoadReport Finish() {
    stop_ = true;
    // A future can be read only once, so the report is kept and later calls, the destructor's
    // included, return the same one.
    if (running_.valid()) {
      report_ = running_.get();
    }
    return report_;
  }

  std::set<std::string> Acknowledged() {
    const std::lock_guard lock(mutex_);
    return acknowledged_;
  }

 private:
  loadgen::EventLoadOptions options_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::condition_variable changed_;
  std::set<std::string> acknowledged_;
  std::future<loadgen::EventLoadReport> running_;
  loadgen::EventLoadReport report_;
};

// Looks in one direction only. With a and b acknowledged and b and c stored, the result is a; c
// may have been committed without its answer reaching the client. If the table can't be read,
// every acknowledged event counts as missing.
std::vector<std::string> MissingFrom(const std::set<std::string>& acknowledged, const std::string& database) {
  const std::vector<std::string> column = Column(database, "SELECT comment FROM events");
  const std::set<std::string> stored(column.begin(), column.end());
  std::vector<std::string> missing;
  for (const std::string& comment : acknowledged) {
    if (!stored.contains(comment)) {
      missing.push_back(comment);
    }
  }
  return missing;
}

TEST_F(PostgresEventStoreTest, KillingACollectorUnderLoadLosesNoAcknowledgedEvent) {
  jg::testing::BackendProcess doomed({"--db", database, "--threads", "32"});
  jg::testing::BackendProcess survivor({"--db", database, "--threads", "32"});
  AcknowledgedLoad load({doomed.BaseUrl(), survivor.BaseUrl()}, 16);
  ASSERT_TRUE(load.WaitForMore(2000));
  doomed.Kill();
  ASSERT_TRUE(load.WaitForMore(2000)) << "the other collector stopped too";
  const loadgen::EventLoadReport report = load.Finish();
  // Taken after Finish, when the set can no longer grow.
  const std::set<std::string> acknowledged = load.Acknowledged();
  // Equal sizes show that no two acknowledged events shared a comment; a duplicate would collapse
  // in the set and could hide a loss.
  EXPECT_EQ(static_cast<std::int64_t>(acknowledged.size()), report.acknowledged);
  EXPECT_EQ(MissingFrom(acknowledged, database), std::vector<std::string>{});
  RecordProperty("acknowledged", static_cast<int>(report.acknowledged));
  // Recorded but not checked, since requests cut off by the kill may fail.
  RecordProperty("unanswered", static_cast<int>(report.failed));
}

TEST_F(PostgresEventStoreTest, RestartingTheDatabaseUnderLoadLosesNoAcknowledgedEvent) {
  jg::testing::BackendProcess backend({"--db", database, "--threads", "32"});
  AcknowledgedLoad load({backend.BaseUrl()}, 16);
  ASSERT_TRUE(load.WaitForMore(2000));
  cluster.Crash();
  // The running backend keeps the connection string it was started with, so the database must
  // return on the same port.
  cluster.StartAgainOnTheSamePort();
  ASSERT_TRUE(load.WaitForMore(2000)) << "the backend never reconnected";
  const loadgen::EventLoadReport report = load.Finish();
  EXPECT_EQ(report.failed, 0) << "the backend itself stayed up";
  EXPECT_EQ(MissingFrom(load.Acknowledged(), database), std::vector<std::string>{});
  RecordProperty("acknowledged", static_cast<int>(report.acknowledged));
  RecordProperty("refused", static_cast<int>(report.refused));
}

}  // namespace
}  // namespace jg::backend
