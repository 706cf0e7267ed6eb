/*
 * Sends events through QelEventApi to a local backend over real HTTP and checks what was stored,
 * both as the raw query string and as decoded fields. The user part of an event comes from the
 * static QelEvent::User, so tests that check user fields install a QelUser before sending.
 * Requests need engine frames to make progress, so a test sends, runs frames until the backend
 * holds the expected count, and then reads the events back. The derived fixtures choose which
 * answer the advertising id service gives and how late it comes.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "platform/core/player_prefs.h"
#include "publishing/core/qel_event.h"
#include "publishing/core/qel_event_api.h"
#include "publishing/core/qel_user.h"
#include "tests/publishing/core/publishing_fixture.h"
#include "tests/support/local_http_server.h"

namespace jg {
namespace {

using testing::PublishingTest;

// The keys of a query string in the order they came.
std::vector<std::string> KeysOf(const std::string& query) {
  std::vector<std::string> keys;
  std::size_t start = 0;
  // When no '&' is left, end is clamped to the size, so start becomes size + 1 and the loop stops.
  // For "a=1&b=2" (size 7) end is 3 and then 7, start is 4 and then 8, and the result is {"a",
  // "b"}. An empty query gives one empty key, and a trailing '&' adds one too, so stray separators
  // show up in the comparison.
  while (start <= query.size()) {
    const std::size_t end = std::min(query.find('&', start), query.size());
    const std::string pair = query.substr(start, end - start);
    keys.push_back(pair.substr(0, pair.find('=')));
    start = end + 1;
  }
  return keys;
}

class EventReportingTest : public PublishingTest {
 protected:
  explicit EventReportingTest(AdvertisingIdAnswer advertisingId = {}) : PublishingTest(std::move(advertisingId)) {}

  // Created on first use and cached, because a second QelEventApi destroys its own object. The
  // engine owns the component, so the pointer must not be used after the engine is gone.
  QelEventApi& Sender() {
    if (sender_ == nullptr) {
      sender_ = &engine.CreateObject("QelManager").AddComponent<QelEventApi>();
    }
    return *sender_;
  }
  void Send(const std::string& name, float value, const std::string& comment) {
    Sender().SendEvent(QelEvent(name, value, comment));
  }
  std::vector<backend::StoredEvent> Stored() { return backend.Events().Latest({.limit = 1000}); }

 private:
  QelEventApi* sender_ = nullptr;
};

TEST_F(EventReportingTest, WireFormatArrivesAtTheBackendKeyForKey) {
  QelEvent::User = std::make_shared<QelUser>();
  Send("SESSION_START", -1.0f, "");
  // This comment holds both separators on purpose: unescaped, it would split at '&' and add a "
  // retry" key to the list compared below.
  Send("AD_FAILED_RV", 3.0f, "error message: no fill & retry=later");
  ASSERT_TRUE(RunUntilStored(2));

  // The vectors are compared element by element, so a reordered key fails as well as a missing or
  // extra one.
  const std::vector<std::string> expectedKeys = {
      "game_name",      "game_version",     "event",      "event_num_value", "comment",
      "created_at_utc", "created_at_local", "created_at", "user_uid",        "session_uid",
      "os_info",        "system_lang",      "idfa",       "os_version",      "device_model",
      "device_name",    "ab_test"};
  for (const backend::StoredEvent& event : Stored()) {
    SCOPED_TRACE(event.rawQuery);
    EXPECT_EQ(KeysOf(event.rawQuery), expectedKeys) << "values never add or rename a key";
    // The fixture's device sets no OS version; the key must still be written, with an empty value.
    EXPECT_NE(event.rawQuery.find("&os_version=&device_model="), std::string::npos);
    EXPECT_EQ(event.fields.at("created_at"), event.fields.at("created_at_utc"));
    EXPECT_TRUE(
        std::regex_match(event.fields.at("created_at_utc"), std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3})")));
    // The fields hold decoded values, so these match the fixture's device text exactly, reserved
    // characters included.
    EXPECT_EQ(event.fields.at("os_info"), "Linux 6.1 #1 SMP a=b&c x86_64");
    EXPECT_EQ(event.fields.at("device_model"), "Model & Co");
    EXPECT_EQ(event.fields.at("device_name"), "desk top=1");
    EXPECT_EQ(event.fields.at("system_lang"), "German");
    EXPECT_EQ(event.fields.at("game_name"), "jellyglide");
    EXPECT_EQ(event.fields.at("game_version"), "0.1.0");
    EXPECT_EQ(event.fields.at("idfa"), "0123456789abcdef0123456789abcdef");
    // A user id of letters, digits and hyphens travels unchanged.
    EXPECT_NE(event.rawQuery.find("&user_uid=" + QelEvent::User->Uid() + "&"), std::string::npos);
  }
  const auto events = Stored();
  // The two events travel as separate requests and may land in either order, so they are told
  // apart by name, not by position.
  const auto& failed = events[0].fields.at("event") == "AD_FAILED_RV" ? events[0] : events[1];
  const auto& start = events[0].fields.at("event") == "SESSION_START" ? events[0] : events[1];
  // Whole floats are written without a decimal point: 3.0f becomes "3". The '&' on both sides pins
  // the full value, so "3.0" or "30" would not match.
  EXPECT_NE(failed.rawQuery.find("&event_num_value=3&"), std::string::npos);
  EXPECT_NE(start.rawQuery.find("&event_num_value=-1&"), std::string::npos);
  EXPECT_NE(failed.rawQuery.find("&comment=error%20message%3A%20no%20fill%20%26%20retry%3Dlater&"), std::string::npos);
  EXPECT_EQ(failed.fields.at("comment"), "error message: no fill & retry=later");
  EXPECT_NE(start.rawQuery.find("os_info=Linux%206.1%20%231%20SMP%20a%3Db%26c%20x86_64"), std::string::npos);
}

TEST_F(EventReportingTest, NonAsciiValuesArriveEncodedAndWhole) {
  QelEvent::User = std::make_shared<QelUser>();
  Send("SHOW_RV_CALLED", -1.0f, "Grüße ☃");
  ASSERT_TRUE(RunUntilStored(1));
  const backend::StoredEvent event = Stored().front();
  // Escaping works on UTF-8 bytes: ü is C3 BC, ß is C3 9F and the snowman is E2 98 83, while plain
  // letters stay as they are.
  EXPECT_NE(event.rawQuery.find("&comment=Gr%C3%BC%C3%9Fe%20%E2%98%83&"), std::string::npos);
  EXPECT_EQ(event.fields.at("comment"), "Grüße ☃");
}

TEST_F(EventReportingTest, UserIdPersistsAcrossRunsAndSessionIdDoesNot) {
  // The fixture opens a new in-memory store for each test, so the key is absent until the first
  // QelUser is constructed and saves its id.
  EXPECT_FALSE(PlayerPrefs::HasKey("QEL_user_uid"));
  auto first = std::make_shared<QelUser>();
  EXPECT_TRUE(
      std::regex_match(first->Uid(), std::regex("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}")));
  EXPECT_EQ(PlayerPrefs::GetString("QEL_user_uid"), first->Uid());
  QelEvent::User = first;
  Send("SESSION_START", -1.0f, "");
  // The first event must be stored before the user is replaced, or it might go out with the second
  // user's ids.
  ASSERT_TRUE(RunUntilStored(1));

  QelEvent::User = std::make_shared<QelUser>();  // the next run on the same store
  Send("SESSION_START", -1.0f, "");
  ASSERT_TRUE(RunUntilStored(2));
  const auto events = Stored();
  EXPECT_EQ(events[0].fields.at("user_uid"), events[1].fields.at("user_uid"));
  EXPECT_NE(events[0].fields.at("session_uid"), events[1].fields.at("session_uid"));
}

TEST_F(EventReportingTest, AbTestIsStoredWhenAssignedAndReadBack) {
  PlayerPrefs::SetString("QEL_ABTEST", "B");
  QelUser user;
  EXPECT_EQ(user.AbTest(), "B");
  user.SetAbTest("C");
  EXPECT_EQ(PlayerPrefs::GetString("QEL_ABTEST"), "C");
  // No closing '&' in the pattern, because ab_test is the last key of the query.
  EXPECT_NE(user.ToGetQueryString().find("&ab_test=C"), std::string::npos);
  // The constant is the bare name; the stored preference carries the "QEL_" prefix in front of it.
  EXPECT_EQ(QelUser::ABTESTKEY, std::string("ABTEST"));
}

TEST_F(EventReportingTest, NetworkFailureIsLoggedWithTheEndpointOnly) {
  // Replaces the address set by the fixture. The test relies on nothing listening on port 1, so
  // the connection itself fails.
  ApiReqHandler::SetEventServerUrl("http://127.0.0.1:1/plom/sendEvent");
  QelEvent::User = std::make_shared<QelUser>();
  Send("SESSION_END", -1.0f, "");
  // Nothing will ever be stored here, so the end of the sending routine is the signal to wait for.
  ASSERT_TRUE(RunFramesUntil([&] { return engine.Routines().RunningCount() == 0; }));
  EXPECT_TRUE(
      log.Contains(LogLevel::Error, "Error sending event to server: http://127.0.0.1:1/plom/sendEvent/vesk/events"));
  // The query carries user and session ids, so entries of all levels are searched, not just the
  // error above.
  for (const auto& entry : log.entries) {
    EXPECT_EQ(entry.message.find("user_uid"), std::string::npos) << entry.message;
  }
}

// A 500 is still a completed exchange: the sender logs failed connections but does not treat the
// status code as an error. Waiting for the routine to end also keeps the local server alive until
// the request is done.
TEST_F(EventReportingTest, ServerErrorsAreNotDetected) {
  testing::LocalHttpServer failing;
  failing.Routes().Get(".*", [](const httplib::Request&, httplib::Response& response) {
    response.status = 500;
    response.set_content("down", "text/plain");
  });
  failing.Start();
  ApiReqHandler::SetEventServerUrl(failing.BaseUrl() + "/plom/sendEvent");
  Send("SESSION_START", -1.0f, "");
  ASSERT_TRUE(RunFramesUntil([&] { return engine.Routines().RunningCount() == 0; }));
  EXPECT_FALSE(log.Contains(LogLevel::Error, "Error sending event"));
}

TEST_F(EventReportingTest, ASecondSenderDestroysItsOwnObject) {
  QelEventApi& first = Sender();
  SceneObject& other = engine.CreateObject("Other");
  other.AddComponent<QelEventApi>();
  // The whole object goes, not just the component, so other must not be touched after this frame.
  RunFrames(1);
  EXPECT_EQ(QelEventApi::Instance(), &first);
  EXPECT_EQ(engine.Find("Other"), nullptr);
}

TEST(QelEventQuery, NoUserStillWritesEveryKey) {
  // User is static and may still hold a user from an earlier test in the same process.
  QelEvent::User.reset();
  const std::string query = QelEvent("X", 25.0f, "").ToGetQueryString();
  EXPECT_NE(query.find("&event_num_value=25&"), std::string::npos);
  EXPECT_NE(
      query.find("&user_uid=&session_uid=&os_info=&system_lang=&idfa=&os_version=&device_model=&device_name=&ab_test="),
      std::string::npos);
}

class TrackingEnabledTest : public EventReportingTest {
 protected:
  // The half-second delay leaves time for the first event to go out while the user still reports
  // the device identifier.
  TrackingEnabledTest()
      : EventReportingTest({.id = "ad-id-42", .trackingEnabled = true, .error = "", .latencySeconds = 0.5}) {}
};

TEST_F(TrackingEnabledTest, IdfaSwitchesToTheAdvertisingIdOnceItArrives) {
  QelEvent::User = std::make_shared<QelUser>();
  Send("SESSION_START", -1.0f, "");
  ASSERT_TRUE(RunUntilStored(1));
  ASSERT_TRUE(RunFramesUntil([&] { return QelEvent::User->Idfa() == "ad-id-42"; }));
  Send("CONFIG_LOADED", -1.0f, "");
  ASSERT_TRUE(RunUntilStored(2));
  const auto events = Stored();  // newest first
  // Positions are reliable here, unlike with two events sent together, because the first was
  // stored before the second was sent.
  EXPECT_EQ(events[1].fields.at("idfa"), "0123456789abcdef0123456789abcdef");
  EXPECT_EQ(events[0].fields.at("idfa"), "ad-id-42");
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Advertising id ad-id-42 tracking enabled True"));
}

class TrackingDisabledTest : public EventReportingTest {
 protected:
  // An id is supplied along with the refusal, so the test can tell whether it is wrongly picked
  // up.
  TrackingDisabledTest()
      : EventReportingTest({.id = "ad-id-7", .trackingEnabled = false, .error = "limited", .latencySeconds = 0.0}) {}
};

TEST_F(TrackingDisabledTest, IdfaKeepsTheDeviceIdentifierAndTheErrorIsLogged) {
  QelEvent::User = std::make_shared<QelUser>();
  RunFrames(3);
  EXPECT_EQ(QelEvent::User->Idfa(), "0123456789abcdef0123456789abcdef");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "limited"));
}

// The user is destroyed before a frame has run, so the answer finds nobody to update, and the
// missing info line shows that it was ignored.
TEST_F(TrackingDisabledTest, AnAnswerAfterTheUserIsGoneIsDropped) {
  { QelUser shortLived; }
  RunFrames(3);  // the sanitizer build would catch a write into the freed user
  EXPECT_FALSE(log.Contains(LogLevel::Info, "Advertising id"));
}

}  // namespace
}  // namespace jg
