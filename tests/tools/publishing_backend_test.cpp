/*
 * Runs the publishing backend on a loopback port and checks, over real HTTP and through its event
 * store, what it serves, stores and refuses. The fixture starts one backend on a fresh SQLite file
 * for each test, while the option tests build their own to pass a configuration file, a clock
 * offset or a fixed clock. The program tests start the separate binary and judge it by its output,
 * answers or exit code. Requests are sent first and the store is read afterwards, so a test relies
 * on an event being visible once its answer is back.
 */
#include <gtest/gtest.h>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>

#include "tests/support/run_game.h"
#include "tools/backend/backend_pages.h"
#include "tools/backend/publishing_backend.h"

namespace jg::backend {
namespace {

class PublishingBackendTest : public ::testing::Test {
 protected:
  // The members are initialised before this body runs, so the backend already has its database
  // path when it starts.
  PublishingBackendTest() { backend.Start(); }

  // Keep-alive is off, so each request opens its own connection instead of holding one open on the
  // server between requests.
  httplib::Client Client() {
    httplib::Client client("127.0.0.1", backend.Port());
    client.set_keep_alive(false);
    return client;
  }

  // Declared before the backend: members are built in order and destroyed in reverse, so the path
  // exists when the backend needs it and the backend is gone before the directory object is.
  jg::testing::TempDir dir;
  PublishingBackend backend{BackendOptions{.database = dir.Path() / "events.sqlite3"}};
};

TEST_F(PublishingBackendTest, ServesTheBuiltInConfigurationAndTheWorldTime) {
  auto client = Client();
  const auto config = client.Get("/config.json");
  ASSERT_TRUE(config);
  EXPECT_EQ(config->status, 200);
  const auto document = nlohmann::json::parse(config->body);
  EXPECT_FALSE(document["monetization"]["mediation"]["meta"]["rv"]["android_id"].get<std::string>().empty());
  EXPECT_EQ(document["ppe_events"][0]["name"], "HEIGHT_REACHED");
  EXPECT_FALSE(document["ppe_events"][0]["marks"].empty());
  EXPECT_TRUE(document["show_inter_freq"].is_number_integer());

  // The path is spelled out here, so this fails if kTimePath changes.
  const auto time = client.Get("/api/timezone/Etc/UTC");
  ASSERT_TRUE(time);
  const auto now = static_cast<std::int64_t>(std::time(nullptr));
  // Two seconds of slack cover the time between the server's clock reading and this one, and the
  // rounding down to whole seconds.
  EXPECT_NEAR(nlohmann::json::parse(time->body)["unixtime"].get<std::int64_t>(), now, 2);
}

TEST_F(PublishingBackendTest, StoresEveryQueryFieldInItsOwnColumn) {
  auto client = Client();
  // In comment, %26 and %3D stand for & and =. They must be decoded only after the pairs are
  // split, or the value would break apart at them. os_version and ab_test are sent, but empty.
  const std::string query =
      "game_name=jellyglide&game_version=0.1.0&event=AD_FAILED_RV&event_num_value=3&comment=a%20%26%20b%3Dc"
      "&created_at_utc=2021-05-04%2017%3A03%3A09.042&created_at_local=x&created_at=2021-05-04%2017%3A03%3A09.042"
      "&user_uid=u-1&session_uid=s-1&os_info=Linux&system_lang=English&idfa=i&os_version=&device_model=m"
      "&device_name=n&ab_test=";
  const auto answer = client.Get((std::string(kEventsPath) + "?" + query).c_str());
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 200);
  const auto stored = backend.Events().Latest({});
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].rawQuery, query);
  EXPECT_EQ(stored[0].fields.at("comment"), "a & b=c");
  EXPECT_EQ(stored[0].fields.at("event_num_value"), "3");
  EXPECT_EQ(stored[0].fields.at("created_at_utc"), "2021-05-04 17:03:09.042");
  EXPECT_EQ(stored[0].fields.at("os_version"), "");
  // Holds when every known field name is found in the query; a name with an empty value still
  // counts as sent.
  EXPECT_EQ(stored[0].fields.size(), EventFieldNames().size());
}

TEST_F(PublishingBackendTest, SqlInTheQueryIsStoredAsText) {
  auto client = Client();
  // Decodes to a text that would close the string and start a new statement if it were pasted into
  // the SQL.
  client.Get((std::string(kEventsPath) + "?event=x%27%29%3B%20DROP%20TABLE%20events%3B--&session_uid=s").c_str());
  client.Get((std::string(kEventsPath) + "?event=after&session_uid=s").c_str());
  // The second event shows that the table is still there. Latest puts the newest first, so back()
  // is the first event sent.
  EXPECT_EQ(backend.Events().Count(), 2);
  EXPECT_EQ(backend.Events().Latest({}).back().fields.at("event"), "x'); DROP TABLE events;--");
}

TEST_F(PublishingBackendTest, ListsLatestEventsWithCountsAndASessionFilter) {
  auto client = Client();
  // Four events, three of them in session one; the last has a name that becomes markup once it is
  // decoded.
  for (const char* query : {"event=A&session_uid=one", "event=A&session_uid=two", "event=B&session_uid=one",
                            "event=%3Cscript%3E&session_uid=one"}) {
    client.Get((std::string(kEventsPath) + "?" + query).c_str());
  }
  const auto all = client.Get("/events.json");
  ASSERT_TRUE(all);
  const auto listing = nlohmann::json::parse(all->body);
  EXPECT_EQ(listing["total"], 4);
  EXPECT_EQ(listing["counts"]["A"], 2);
  EXPECT_EQ(listing["events"][0]["event"], "<script>") << "newest first";

  // The filter narrows the list and the counts alike: A falls from 2 to 1 because the other A
  // belongs to session two.
  const auto one = nlohmann::json::parse(client.Get("/events.json?session=one")->body);
  EXPECT_EQ(one["events"].size(), 3u);
  EXPECT_EQ(one["counts"]["A"], 1);
  EXPECT_EQ(nlohmann::json::parse(client.Get("/events.json?session=one&limit=1")->body)["events"].size(), 1u);

  const auto page = client.Get("/?session=one");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_NE(page->body.find("&lt;script&gt;"), std::string::npos);
  // This can search the whole page because the page's own script element has a src attribute and
  // so does not contain this exact text.
  EXPECT_EQ(page->body.find("<script>"), std::string::npos) << "stored text is escaped";
  EXPECT_NE(page->body.find("value=\"one\""), std::string::npos);
}

TEST_F(PublishingBackendTest, AnythingButGetIsRefused) {
  auto client = Client();
  // BackendRoutes::Answer tests the method before the path, so the event path, the configuration
  // and the page all give the same 405.
  EXPECT_EQ(client.Post(kEventsPath, "event=x", "application/x-www-form-urlencoded")->status, 405);
  EXPECT_EQ(client.Put("/config.json", "{}", "application/json")->status, 405);
  EXPECT_EQ(client.Delete("/")->status, 405);
  // A body of 100 KiB must still get its 405 and not a dropped connection, since the result is
  // dereferenced without a check.
  EXPECT_EQ(client.Post("/", std::string(100 * 1024, 'x'), "text/plain")->status, 405);
  const auto longQuery = client.Get((std::string(kEventsPath) + "?comment=" + std::string(20 * 1024, 'x')).c_str());
  ASSERT_TRUE(longQuery);
  EXPECT_EQ(longQuery->status, 414) << "request lines are capped";
  // Neither the refused POST to the event path nor the overlong GET may leave an event behind.
  EXPECT_EQ(backend.Events().Count(), 0);
}

// 2026-01-01 00:00:00.250 UTC.
std::chrono::system_clock::time_point FixedClock() {
  // The 250 ms let the tests tell a value cut to whole seconds from one that keeps its
  // milliseconds.
  return std::chrono::system_clock::time_point(std::chrono::milliseconds(1'767'225'600'250));
}

TEST(PublishingBackendOptions, AConfigurationFileIsServedAndAClockOffsetApplies) {
  jg::testing::TempDir dir;
  { std::ofstream(dir / "conf.json") << R"({"show_inter_freq": 9})"; }
  // The temporary stream above is destroyed at the end of its statement, so the file is written
  // and closed before the backend reads it.
  PublishingBackend backend(BackendOptions{.database = dir.Path() / "e.sqlite3",
                                           .configFile = dir.Path() / "conf.json",
                                           .clockOffsetSeconds = 3600.0,
                                           .clock = &FixedClock});
  backend.Start();
  httplib::Client client("127.0.0.1", backend.Port());
  // Compared as text: the space after the colon would be lost if the document were parsed and
  // dumped again instead of served as it is.
  EXPECT_EQ(client.Get("/config.json")->body, R"({"show_inter_freq": 9})");
  const auto time = nlohmann::json::parse(client.Get(kTimePath)->body);
  // 1767225600.25 + 3600 is rounded down to 1767229200, and the date text below is made from the
  // same number.
  EXPECT_EQ(time["unixtime"].get<std::int64_t>(), 1767225600 + 3600);
  EXPECT_EQ(time["utc_datetime"], "2026-01-01T01:00:00+00:00");
}

TEST(PublishingBackendOptions, TheTimeServiceAndTheEventDatesReadTheGivenClock) {
  jg::testing::TempDir dir;
  PublishingBackend backend(BackendOptions{.database = dir.Path() / "e.sqlite3", .clock = &FixedClock});
  backend.Start();
  httplib::Client client("127.0.0.1", backend.Port());
  const auto time = nlohmann::json::parse(client.Get(kTimePath)->body);
  EXPECT_EQ(time["unixtime"].get<std::int64_t>(), 1767225600) << "whole seconds, rounded down";
  ASSERT_TRUE(client.Get((std::string(kEventsPath) + "?event=SESSION_START").c_str()));
  const auto stored = backend.Events().Latest({});
  ASSERT_EQ(stored.size(), 1u);
  // The stamp of a stored event keeps the milliseconds that unixtime drops.
  EXPECT_EQ(stored[0].receivedAt, "2026-01-01 00:00:00.250");
}

TEST(PublishingBackendOptions, AConfigurationFileThatIsNotJsonIsRefused) {
  jg::testing::TempDir dir;
  { std::ofstream(dir / "conf.json") << "{not json"; }
  // Both errors must come out of the constructor, as Start is not called: first a file that does
  // not parse, then a path with no file.
  EXPECT_THROW(
      PublishingBackend(BackendOptions{.database = dir.Path() / "e.sqlite3", .configFile = dir.Path() / "conf.json"}),
      std::runtime_error);
  EXPECT_THROW(
      PublishingBackend(BackendOptions{.database = dir.Path() / "e.sqlite3", .configFile = dir.Path() / "none.json"}),
      std::runtime_error);
}

// A PostgreSQL request holds its thread until its batch commits, so a collector needs many threads
// for its batches to grow; a SQLite file keeps the server's own default.
TEST(PublishingBackendOptions, APostgresDatabaseGetsEnoughThreadsForItsBatches) {
  // PostgreSQL connections can be written as a URL or as key=value pairs, and both forms have to
  // be told apart from a plain file path.
  EXPECT_EQ(DefaultServerThreads("postgresql://jg@127.0.0.1:5432/events"), 64u);
  EXPECT_EQ(DefaultServerThreads("host=/tmp dbname=events"), 64u);
  EXPECT_EQ(DefaultServerThreads("events.sqlite3"), HttpServerLimits{}.threads);
}

TEST(BackendPages, HtmlEscapeCoversEveryMarkupCharacter) {
  // The ampersands show that the text is escaped once: the & of the input becomes &amp;, while
  // those that escaping adds stay as they are.
  EXPECT_EQ(HtmlEscape(R"(<a href="x">'&'</a>)"), "&lt;a href=&quot;x&quot;&gt;&#39;&amp;&#39;&lt;/a&gt;");
}

// The program on its own: first line, then it stores and lists what it receives.
TEST(JellyglideBackendProgram, PrintsItsAddressAndStoresWhatItReceives) {
  jg::testing::TempDir dir;
  // Port 0 lets the system pick a free port, which the program reports in its first line. Its
  // output goes to a file, so the pipe carries only the process id from echo $!, which is needed
  // to stop the program at the end.
  const std::string command = std::string(JG_BACKEND_BINARY) + " --port 0 --db '" + (dir / "events.sqlite3") + "' > '" +
                              (dir / "out.txt") + "' 2>&1 & echo $!";
  std::FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  int pid = 0;
  ASSERT_EQ(std::fscanf(pipe, "%d", &pid), 1);
  ::pclose(pipe);
  std::string firstLine;
  // A loaded machine may take its time to start the program; the bound only keeps a broken one from
  // holding the test forever.
  for (int i = 0; i < 3000 && firstLine.empty(); ++i) {
    // Opened anew in each round, because a stream that has hit the end of the file stays in that
    // state.
    std::ifstream out(dir / "out.txt");
    std::getline(out, firstLine);
    // 3000 rounds of 10 ms give the program about 30 seconds.
    if (firstLine.empty()) ::usleep(10'000);
  }
  int port = 0;
  ASSERT_EQ(std::sscanf(firstLine.c_str(), "listening on http://127.0.0.1:%d/", &port), 1) << firstLine;
  httplib::Client client("127.0.0.1", port);
  EXPECT_EQ(client.Get((std::string(kEventsPath) + "?event=SESSION_START&session_uid=s").c_str())->status, 200);
  const auto listing = nlohmann::json::parse(client.Get("/events.json")->body);
  EXPECT_EQ(listing["counts"]["SESSION_START"], 1);
  ::kill(pid, SIGTERM);
}

}  // namespace
}  // namespace jg::backend

namespace jg::backend {
namespace {

// The program must exit with an error that names the option. nan and the infinities are not
// finite, but 1e300 and 4e9 are, so those two can only be refused for their size.
TEST(JellyglideBackendProgram, RefusesAClockOffsetThatIsNoTime) {
  jg::testing::TempDir dir;
  for (const char* offset : {"nan", "inf", "-inf", "1e300", "4e9"}) {
    SCOPED_TRACE(offset);
    const jg::testing::GameRun run = jg::testing::RunGame(
        {"--port", "0", "--db", dir / "events.sqlite3", "--clock-offset-s", offset}, "JG_UNUSED=1", JG_BACKEND_BINARY);
    EXPECT_NE(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("--clock-offset-s: must be a finite number"), std::string::npos) << run.output;
  }
}

}  // namespace
}  // namespace jg::backend
