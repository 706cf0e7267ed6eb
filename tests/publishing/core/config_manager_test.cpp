/*
 * Runs the configuration manager against a local HTTP server that plays both the configuration and
 * the time service. LoadConfig asks both, and once both have answered it calls back one time: with
 * the parsed document, its ServerEpochUTC taken from the time service, or with null if no document
 * could be had. From then on the time is asked for again after every 20 seconds of game time, and
 * good answers go into that same record. The tests change the server's bodies, statuses and holds
 * between requests, run frames until a condition is met, and then read the manager, the record and
 * the log.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "publishing/core/qel_config_manager.h"
#include "publishing/core/server_time_answer.h"
#include "tests/support/http_engine_fixture.h"
#include "tests/support/local_http_server.h"

namespace jg {
namespace {

// Several tests lean on details here: ServerEpochUTC must be overwritten, unknown_key ignored, and
// the event without marks must come out with an empty list.
constexpr const char* kDocument = R"({
  "monetization": {"mediation": {"name": "applovin", "meta": {"name": "m",
      "banner": {"android_id": "b1", "ios_id": "b2"}, "inter": {"android_id": "i1"}, "rv": {"android_id": "r1"}}}},
  "ppe_events": [{"name": "HEIGHT_REACHED", "prefix": "P", "marks": [100, 200]}, {"name": "OTHER"}],
  "show_inter_freq": 3,
  "ServerEpochUTC": 99,
  "unknown_key": {"anything": [1, 2]}
})";

// One server for both services, whose answers a test changes between requests.
class PublisherServer {
 public:
  // The handlers run on the server's threads while the test goes on, which is why the switches are
  // atomic and the bodies are guarded by a mutex. The routes are in place before the server
  // starts.
  PublisherServer() {
    server_.Routes().Get("/config.json", [this](const httplib::Request&, httplib::Response& response) {
      // Status and body are read before the hold begins, as arguments of the call. Changing them
      // while a request is held back affects the next request, not this one.
      Answer(holdConfig, configStatus, Read(configBody), response);
    });
    server_.Routes().Get("/api/timezone/Etc/UTC", [this](const httplib::Request&, httplib::Response& response) {
      // Counted on arrival, before the answer goes out. A test that needs the answer must also
      // wait until the client has nothing in flight.
      ++timeRequests;
      Answer(holdTime, timeStatus, Read(timeBody), response);
    });
    server_.Start();
  }

  std::string BaseUrl() const { return server_.BaseUrl(); }
  void SetConfig(std::string body) { Write(configBody, std::move(body)); }
  void SetTime(std::string body) { Write(timeBody, std::move(body)); }

  // While set, that service keeps its answers back (a test's safety net lets them go after 20 s).
  std::atomic<bool> holdConfig{false};
  std::atomic<bool> holdTime{false};
  std::atomic<int> configStatus{200};
  std::atomic<int> timeStatus{200};
  std::atomic<int> timeRequests{0};

 private:
  // The hold comes by reference so that the loop sees the test release it, about a millisecond
  // later at most; the status is a plain copy.
  static void Answer(const std::atomic<bool>& hold, int status, const std::string& body, httplib::Response& response) {
    for (int waited = 0; hold && waited < 20'000; ++waited) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    response.status = status;
    response.set_content(body, "application/json");
  }
  // Gives back a copy made under the lock, so a handler never reads a string that Write is
  // replacing.
  std::string Read(const std::string& body) {
    const std::lock_guard lock(mutex_);
    return body;
  }
  void Write(std::string& body, std::string value) {
    const std::lock_guard lock(mutex_);
    body = std::move(value);
  }

  std::mutex mutex_;
  std::string configBody = kDocument;
  std::string timeBody = R"({"unixtime": 1700000000, "timezone": "Etc/UTC"})";
  // Declared last and therefore destroyed first, while the mutex and the bodies its handlers use
  // still exist.
  testing::LocalHttpServer server_;
};

class ConfigManagerTest : public testing::HttpEngineTest {
 protected:
  ConfigManagerTest() {
    manager.JsonConfUrl = server.BaseUrl() + "/config.json";
    manager.TimeServiceUrl = server.BaseUrl();
  }

  void Load() {
    manager.LoadConfig([this](std::shared_ptr<QelConfigJson> conf) {
      ++calls;
      delivered = std::move(conf);
      // Copied at the moment of the call because later refreshes write into the same record. -2
      // stands for a null record, -1 for a failed time answer, and the initial -3 for no call at
      // all.
      epochAtCall = delivered ? delivered->ServerEpochUTC : -2;
    });
  }
  bool RunUntilJoined() {
    return RunFramesUntil([&] { return calls > 0; });
  }
  // Runs game time forward in big frames; each frame still waits for answers in flight.
  void RunGameSeconds(double seconds) {
    // 15 seconds become 60 frames of 0.25 s; a remainder shorter than a frame is dropped.
    const int frames = static_cast<int>(seconds / 0.25);
    for (int i = 0; i < frames; ++i) engine.RunFrame(0.25f);
  }
  bool RunUntilTimeRequests(int count) {
    // The count alone is not enough, as it rises before the answer is sent. Frames of 0.25 s bring
    // a 20-second wait down to about 80 frames.
    return RunFramesUntil([&] { return server.timeRequests >= count && client.InFlight() == 0; }, 20.0, 0.25f);
  }

  PublisherServer server;
  QelConfigManager& manager = engine.CreateObject("QelManager").AddComponent<QelConfigManager>();
  int calls = 0;
  std::shared_ptr<QelConfigJson> delivered;
  std::int64_t epochAtCall = -3;
};

TEST_F(ConfigManagerTest, JoinsOnceInEitherAnswerOrder) {
  // The second answer is held back until the first has been handed on, which lockstep would wait for.
  client.SetLockstep(false);
  for (const bool configFirst : {true, false}) {
    SCOPED_TRACE(configFirst ? "configuration first" : "time first");
    QelConfigManager& fresh = engine.CreateObject("QelManager").AddComponent<QelConfigManager>();
    fresh.JsonConfUrl = manager.JsonConfUrl;
    fresh.TimeServiceUrl = manager.TimeServiceUrl;
    // Names the service that must answer last. Its hold is set before LoadConfig, so the order
    // does not depend on timing.
    std::atomic<bool>& second = configFirst ? server.holdTime : server.holdConfig;
    second = true;
    int joins = 0;
    std::int64_t epoch = 0;
    int counterBefore = -1;
    fresh.LoadConfig([&](std::shared_ptr<QelConfigJson> conf) {
      ++joins;
      ASSERT_NE(conf, nullptr);
      epoch = conf->ServerEpochUTC;
    });
    // A counter of 1 says that the first answer has been taken in while the second is still held.
    ASSERT_TRUE(RunFramesUntil([&] { return fresh.Counter() == 1; }));
    // Remembered before the hold is released, since the callback may run at any frame after that.
    counterBefore = joins;
    second = false;
    ASSERT_TRUE(RunFramesUntil([&] { return joins > 0; }));
    EXPECT_EQ(counterBefore, 0) << "nothing is handed on after the first answer";
    // Ten more frames give a second callback the chance to show itself.
    RunFrames(10);
    EXPECT_EQ(joins, 1);
    EXPECT_EQ(epoch, 1700000000) << "the document's own ServerEpochUTC is overwritten";
    EXPECT_EQ(fresh.Counter(), QelConfigManager::kJoined);
  }
}

TEST_F(ConfigManagerTest, TheDocumentMapsOntoTheRecords) {
  Load();
  ASSERT_TRUE(RunUntilJoined());
  ASSERT_NE(delivered, nullptr);
  EXPECT_EQ(delivered->monetization.mediation.name, "applovin");
  EXPECT_EQ(delivered->monetization.mediation.meta.banner.android_id, "b1");
  EXPECT_EQ(delivered->monetization.mediation.meta.banner.ios_id, "b2");
  EXPECT_EQ(delivered->monetization.mediation.meta.inter.android_id, "i1");
  EXPECT_EQ(delivered->monetization.mediation.meta.rv.android_id, "r1");
  ASSERT_EQ(delivered->ppe_events.size(), 2u);
  EXPECT_EQ(delivered->ppe_events[0].prefix, "P");
  EXPECT_EQ(delivered->ppe_events[0].marks, (std::vector<std::int32_t>{100, 200}));
  EXPECT_TRUE(delivered->ppe_events[1].marks.empty());
  EXPECT_EQ(delivered->show_inter_freq, 3);
  EXPECT_EQ(delivered->ServerTime, DateTime::MinValue());
  // Compares the pointers and not the contents. Sharing one record is what lets the refresh tests
  // below see new times through delivered.
  EXPECT_EQ(manager.AppConf(), delivered) << "the manager keeps the very record it handed on";
}

TEST_F(ConfigManagerTest, ADocumentWithoutSectionsGivesEmptyOnes) {
  // An empty object is a valid document, unlike the empty body that is refused further down.
  server.SetConfig("{}");
  Load();
  ASSERT_TRUE(RunUntilJoined());
  ASSERT_NE(delivered, nullptr);
  EXPECT_TRUE(delivered->ppe_events.empty());
  EXPECT_EQ(delivered->monetization.mediation.meta.rv.android_id, "");
  EXPECT_EQ(delivered->show_inter_freq, 0);
}

TEST_F(ConfigManagerTest, AnErrorStatusWithAValidDocumentIsParsed) {
  // The configuration's status is not looked at, only its body. The time service differs: there a
  // 500 is refused even with a good time in it.
  server.configStatus = 500;
  Load();
  ASSERT_TRUE(RunUntilJoined());
  ASSERT_NE(delivered, nullptr);
  EXPECT_EQ(delivered->show_inter_freq, 3);
}

TEST_F(ConfigManagerTest, BodiesThatDoNotMapHandOnNothing) {
  struct Case {
    const char* name;
    const char* body;
    const char* messagePart;
  };
  // The overflow case passes the type check, as 1e300 is a number, and fails only because the
  // field cannot hold it.
  const Case cases[] = {
      {"not JSON", "<html>502 Bad Gateway</html>", "parse error"},
      {"empty", "", "parse error"},
      {"wrong type", R"({"show_inter_freq": "three"})", "type must be number"},
      {"overflow", R"({"show_inter_freq": 1e300})", "does not fit"},
      {"list of the wrong kind", R"({"ppe_events": {"name": "x"}})", "type must be array"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each case so that an earlier case's error cannot satisfy this one's check.
    log.entries.clear();
    server.SetConfig(c.body);
    // A manager hands on its result only once, so each case needs a new one.
    QelConfigManager& fresh = engine.CreateObject("QelManager").AddComponent<QelConfigManager>();
    fresh.JsonConfUrl = manager.JsonConfUrl;
    fresh.TimeServiceUrl = manager.TimeServiceUrl;
    int joins = 0;
    // Starts as a real record, so the null found below must have come from the callback.
    std::shared_ptr<QelConfigJson> conf = std::make_shared<QelConfigJson>();
    fresh.LoadConfig([&](std::shared_ptr<QelConfigJson> given) {
      ++joins;
      conf = std::move(given);
    });
    ASSERT_TRUE(RunFramesUntil([&] { return joins > 0; }));
    EXPECT_EQ(conf, nullptr);
    bool logged = false;
    for (const auto& entry : log.entries) {
      // One and the same entry has to be an error, begin with the fixed text (rfind from position
      // 0) and contain the case's part.
      logged |= entry.level == LogLevel::Error &&
                entry.message.rfind("Error parsing conf json [json.exception.", 0) == 0 &&
                entry.message.find(c.messagePart) != std::string::npos;
    }
    EXPECT_TRUE(logged) << ::testing::PrintToString(log.Messages());
  }
}

TEST_F(ConfigManagerTest, NoConfigurationServerIsANetworkError) {
  // Nothing is expected to listen on this port, so the connection itself fails. The time service
  // still answers, so the join comes about, with a null record.
  manager.JsonConfUrl = "http://127.0.0.1:1/config.json";
  Load();
  ASSERT_TRUE(RunUntilJoined());
  EXPECT_EQ(delivered, nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Network error for remote config"));
}

TEST_F(ConfigManagerTest, TimeServiceDownGivesMinusOneUntilARefreshAnswers) {
  manager.TimeServiceUrl = "http://127.0.0.1:1";
  Load();
  ASSERT_TRUE(RunUntilJoined());
  EXPECT_EQ(epochAtCall, -1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Network error for worldtimeapi"));

  manager.TimeServiceUrl = server.BaseUrl();
  // The service is reachable again, but only the refresh asks it. These 60 frames stay short of
  // the 20 seconds.
  RunGameSeconds(15.0);
  EXPECT_EQ(server.timeRequests, 0) << "the refresh waits 20 seconds of game time";
  ASSERT_TRUE(RunUntilTimeRequests(1));
  // The answer has arrived at the client; these frames give the manager time to write it into the
  // record.
  RunFrames(2);
  EXPECT_EQ(delivered->ServerEpochUTC, 1700000000);
}

TEST_F(ConfigManagerTest, APauseHoldsTheRefreshWaitAndKeepsTheValueFromBefore) {
  Load();
  ASSERT_TRUE(RunUntilJoined());
  ASSERT_EQ(delivered->ServerEpochUTC, 1700000000);
  const int requestsBefore = server.timeRequests;
  RunGameSeconds(10.0);
  engine.SetApplicationPaused(true);
  // Put in place during the pause, so a refresh that came too early would show in the record.
  server.SetTime(R"({"unixtime": 1700000900})");
  RunGameSeconds(30.0);  // far past the 20 s refresh, all of it paused
  EXPECT_EQ(server.timeRequests, requestsBefore) << "paused waits do not count";
  engine.SetApplicationPaused(false);
  EXPECT_EQ(delivered->ServerEpochUTC, 1700000000) << "the value from before the pause";
  // 10 seconds before the pause and 9 after it make 19; the 30 paused ones are left out.
  RunGameSeconds(9.0);
  EXPECT_EQ(server.timeRequests, requestsBefore) << "19 s of play so far";
  ASSERT_TRUE(RunUntilTimeRequests(requestsBefore + 1));
  RunFrames(2);
  EXPECT_EQ(delivered->ServerEpochUTC, 1700000900) << "until the next refresh answers";
}

TEST_F(ConfigManagerTest, ATimeAnswerWithoutAPlausibleTimeIsAFailedAnswer) {
  struct Case {
    const char* name;
    int status;
    const char* body;
    const char* logged;
  };
  // The status is judged before the body, so the 500 is refused despite a good time. The range is
  // tested from just outside: 1577836799 lies one second below its start. 18446744073709551615 is
  // 2^64 - 1, more than a signed 64-bit integer holds, so it fails as "not an integer" before the
  // range is considered.
  const Case cases[] = {
      {"rate limited", 429, R"({"error": "rate limit exceeded"})", "status 429"},
      {"server error with a time", 500, R"({"unixtime": 1700000000})", "status 500"},
      {"no unixtime", 200, R"({"timezone": "Etc/UTC"})", "has no unixtime"},
      {"zero", 200, R"({"unixtime": 0})", "0 is not between 2020 and 2106"},
      {"one", 200, R"({"unixtime": 1})", "1 is not between"},
      {"negative", 200, R"({"unixtime": -5})", "-5 is not between"},
      {"the last second of 2019", 200, R"({"unixtime": 1577836799})", "not between"},
      {"past 32 bits", 200, R"({"unixtime": 4294967296})", "4294967296 is not between"},
      {"the first second of 2106", 200, R"({"unixtime": 4291747200})", "not between"},
      {"past 64 bits", 200, R"({"unixtime": 18446744073709551615})", "not an integer"},
      {"a fraction", 200, R"({"unixtime": 1700000000.5})", "not an integer"},
      {"a string", 200, R"({"unixtime": "1700000000"})", "not an integer"},
      {"an array", 200, R"([1700000000])", "not a JSON object"},
      {"nested too deep", 200, "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]",
       "nested more than 64"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.entries.clear();
    server.timeStatus = c.status;
    server.SetTime(c.body);
    QelConfigManager& fresh = engine.CreateObject("QelManager").AddComponent<QelConfigManager>();
    fresh.JsonConfUrl = manager.JsonConfUrl;
    fresh.TimeServiceUrl = manager.TimeServiceUrl;
    // Starts at 0, so the -1 below can only come from the callback. The configuration stays valid
    // in these cases, so -2 would mean that the wrong answer had failed.
    std::int64_t epoch = 0;
    fresh.LoadConfig([&](std::shared_ptr<QelConfigJson> conf) { epoch = conf ? conf->ServerEpochUTC : -2; });
    ASSERT_TRUE(RunFramesUntil([&] { return fresh.Counter() == QelConfigManager::kJoined; }));
    EXPECT_EQ(epoch, -1);
    EXPECT_EQ(fresh.UnixTime(), -1);
    // Exactly one error is allowed: the bad time is reported once, and the good configuration adds
    // nothing.
    int errors = 0;
    for (const auto& entry : log.entries) {
      if (entry.level == LogLevel::Error) {
        ++errors;
        EXPECT_NE(entry.message.find(c.logged), std::string::npos) << entry.message;
      }
    }
    EXPECT_EQ(errors, 1);
    // Without this the manager would go on refreshing against the bad answers and add errors to
    // the next cases' logs.
    engine.Destroy(fresh.Object());
  }
}

TEST_F(ConfigManagerTest, TheEdgesOfThePlausibleRangeAreTaken) {
  // Both ends belong to the range; one second outside either of them is refused in the test above.
  // Read is called directly here, without a server.
  for (const std::int64_t seconds : {std::int64_t{1577836800}, std::int64_t{4291747199}}) {
    const Result<std::int64_t> answer = ServerTimeAnswer::Read(200, R"({"unixtime": )" + std::to_string(seconds) + "}");
    ASSERT_TRUE(answer.Ok()) << answer.Error();
    EXPECT_EQ(*answer, seconds);
    EXPECT_EQ(answer.Error(), "");
  }
  const Result<std::int64_t> anyTwoHundred = ServerTimeAnswer::Read(204, R"({"unixtime": 1700000000})");
  ASSERT_TRUE(anyTwoHundred.Ok()) << anyTwoHundred.Error();
  EXPECT_EQ(*anyTwoHundred, 1700000000) << "any 2xx";
}

TEST_F(ConfigManagerTest, ABadRefreshKeepsTheTimeAndIsLoggedOnceUntilAGoodAnswer) {
  Load();
  ASSERT_TRUE(RunUntilJoined());
  EXPECT_EQ(epochAtCall, 1700000000);

  log.entries.clear();
  server.SetTime(R"({"unixtime": 0})");
  // The first request was the load's own, so the count of 3 stands for two refreshes.
  ASSERT_TRUE(RunUntilTimeRequests(3));  // two refreshes with the same bad answer
  RunFrames(2);
  EXPECT_EQ(delivered->ServerEpochUTC, 1700000000) << "a refused refresh keeps the value";
  EXPECT_EQ(log.Count(LogLevel::Error), 1u) << ::testing::PrintToString(log.Messages());

  // This good answer, request 4, does two things: it updates the record and makes the next failure
  // worth logging again.
  server.SetTime(R"({"unixtime": 1700000500})");
  ASSERT_TRUE(RunUntilTimeRequests(4));
  RunFrames(2);
  EXPECT_EQ(delivered->ServerEpochUTC, 1700000500);
  server.SetTime(R"({"unixtime": 1})");
  ASSERT_TRUE(RunUntilTimeRequests(5));
  RunFrames(2);
  // The log was not cleared in between, so this is one error for each of the two runs of bad
  // answers.
  EXPECT_EQ(log.Count(LogLevel::Error), 2u) << "reported again after a good answer";
}

TEST_F(ConfigManagerTest, AFailedRefreshKeepsTheLastValueAndTheLoopGoesOn) {
  Load();
  ASSERT_TRUE(RunUntilJoined());
  EXPECT_EQ(delivered->ServerEpochUTC, 1700000000);

  server.SetTime("not json");
  ASSERT_TRUE(RunUntilTimeRequests(2));
  RunFrames(2);
  EXPECT_EQ(delivered->ServerEpochUTC, 1700000000);
  // The two places differ after a failure: UnixTime() gives the latest answer, here -1, while the
  // record keeps the last good time.
  EXPECT_EQ(manager.UnixTime(), -1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Error parsing conf json "));

  manager.TimeServiceUrl = "http://127.0.0.1:1";
  // 21 seconds cover a whole refresh wait. That request goes to the dead address and is never
  // counted by the server, so the next one to arrive is number 3.
  RunGameSeconds(21.0);
  EXPECT_EQ(delivered->ServerEpochUTC, 1700000000);

  manager.TimeServiceUrl = server.BaseUrl();
  server.SetTime(R"({"unixtime": 1700000100})");
  ASSERT_TRUE(RunUntilTimeRequests(3));
  RunFrames(2);
  EXPECT_EQ(delivered->ServerEpochUTC, 1700000100);
}

TEST_F(ConfigManagerTest, ASecondLoadConfigNeverCallsItsCallback) {
  Load();
  ASSERT_TRUE(RunUntilJoined());
  bool secondCalled = false;
  manager.LoadConfig([&](std::shared_ptr<QelConfigJson>) { secondCalled = true; });
  // The counter runs on from the first join instead of starting over. Waiting for two more answers
  // makes sure that the second load is finished before its silence is checked.
  ASSERT_TRUE(
      RunFramesUntil([&] { return client.InFlight() == 0 && manager.Counter() >= QelConfigManager::kJoined + 2; }));
  EXPECT_FALSE(secondCalled);
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace jg
