/*
 * Checks how the publishing part of the settings turns into running services. A helper writes JSON
 * to a settings file, loads it through the schema and returns the typed settings, from which
 * PublishingServices is built together with a data folder. Empty addresses bring up an embedded
 * backend on a local port, while given ones are used and no backend starts. The outcome is read
 * from the object and also through PublishingServices::Current and ApiReqHandler, whose answers
 * depend on the application context in force.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <memory>
#include <fstream>
#include <regex>
#include <string>

#include "app/game_settings.h"
#include "app/publishing_services.h"
#include "app/settings.h"
#include "platform/core/application_context.h"
#include "publishing/core/api_req_handler.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/raw_http_client.h"
#include "tests/support/run_game.h"

namespace jg {
namespace {

using testing::TempDir;

GameSettings SettingsFrom(const TempDir& dir, const std::string& json) {
  // The temporary stream closes at the end of this statement, so the loader finds the complete
  // file.
  std::ofstream(dir / "settings.json") << json;
  Result<Settings> load = LoadSettings(GameSettingsSchema(), dir.Path() / "settings.json", dir.Path());
  EXPECT_TRUE(load.Ok()) << load.Error();
  return ReadGameSettings(*load);
}

TEST(PublishingServicesTest, EmptyAddressesAreServedByTheEmbeddedBackend) {
  // Has to exist before the services, because the address is logged while they start.
  testing::LogCapture log;
  TempDir dir;
  const PublishingServices services(SettingsFrom(dir, "{}").publishing, dir.Path());
  ASSERT_TRUE(services.EmbeddedBackendRunning());
  const PublishingEndpoints& endpoints = PublishingServices::Current();
  std::smatch base;
  ASSERT_TRUE(std::regex_match(endpoints.configUrl, base, std::regex(R"((http://127\.0\.0\.1:\d+)/config\.json)")));
  EXPECT_EQ(endpoints.timeServiceUrl, base[1].str());
  EXPECT_EQ(endpoints.eventServerUrl, base[1].str() + "/plom/sendEvent");
  EXPECT_EQ(ApiReqHandler::EventsEndpoint(), base[1].str() + "/plom/sendEvent/vesk/events");
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Publishing backend at " + base[1].str() + "/"));
  EXPECT_TRUE(std::filesystem::exists(dir.Path() / "backend.sqlite3"));
}

TEST(PublishingServicesTest, GivenAddressesAreUsedAsTheyAre) {
  testing::LogCapture log;
  TempDir dir;
  const PublishingServices services(
      SettingsFrom(dir, R"({"config_url": "https://conf.example/app.json", "time_service_url": "https://time.example/",
                            "event_server_url": "https://events.example/plom/sendEvent/",
                            "attribution_api_key": "k-123"})")
          .publishing,
      dir.Path());
  EXPECT_FALSE(services.EmbeddedBackendRunning());
  EXPECT_EQ(services.Endpoints().configUrl, "https://conf.example/app.json");
  EXPECT_EQ(services.Endpoints().timeServiceUrl, "https://time.example") << "the appended paths start with a slash";
  // The setting ends in a slash and the handler appends "/vesk/events", so the slash has to be
  // dropped first or the address would hold two in a row.
  EXPECT_EQ(ApiReqHandler::EventsEndpoint(), "https://events.example/plom/sendEvent/vesk/events");
  EXPECT_EQ(services.Endpoints().attributionApiKey, "k-123");
  EXPECT_FALSE(log.Contains(LogLevel::Info, "Publishing backend at"));
}

TEST(PublishingServicesTest, TheRunningServicesBelongToTheirApplicationContext) {
  const ApplicationContext outer;
  TempDir dir;
  const PublishingServices services(
      SettingsFrom(dir, R"({"config_url": "https://conf.example/app.json", "time_service_url": "https://time.example",
                            "event_server_url": "https://events.example/plom/sendEvent"})")
          .publishing,
      dir.Path());
  {
    // Takes over as the current context until the end of this block, so the addresses read as
    // empty although the services are still alive. When it ends, the outer context and its
    // addresses are back.
    const ApplicationContext fresh;
    EXPECT_EQ(PublishingServices::Current().configUrl, "");
    EXPECT_EQ(ApiReqHandler::EventServerUrl(), "");
  }
  EXPECT_EQ(PublishingServices::Current().configUrl, "https://conf.example/app.json");
  EXPECT_EQ(ApiReqHandler::EventServerUrl(), "https://events.example/plom/sendEvent");
}

TEST(PublishingServicesTest, HttpLimitsAndTheAdvertisingIdComeFromTheSettings) {
  TempDir dir;
  const GameSettings settings = SettingsFrom(
      dir,
      R"({"http": {"timeout_s": 2.5}, "advertising_id": {"id": "a-1", "tracking_enabled": true, "latency_s": 1}})");
  // Just timeout_s is set in the file, so the connect timeout of 5 and the body limit of 1048576
  // bytes (1024 x 1024) are defaults. The version passed in becomes the end of the user agent.
  const HttpOptions http = HttpOptionsFrom(settings, "9.9.9");
  EXPECT_EQ(http.timeoutSeconds, 2.5);
  EXPECT_EQ(http.connectTimeoutSeconds, 5.0);
  EXPECT_EQ(http.maxBodyBytes, 1048576u);
  EXPECT_EQ(http.maxRedirects, 3);
  EXPECT_EQ(http.userAgent, "jellyglide/9.9.9");
  const AdvertisingIdAnswer& answer = settings.advertisingId;
  EXPECT_EQ(answer.id, "a-1");
  EXPECT_TRUE(answer.trackingEnabled);
  EXPECT_EQ(answer.error, "");
  EXPECT_EQ(answer.latencySeconds, 1.0);
}

TEST(PublishingServicesTest, AHeadlessRunStartsTheEmbeddedBackendAndHidesTheKey) {
  TempDir data;
  std::ofstream(data / "settings.json") << R"({"attribution_api_key": "top-secret-key"})";
  const auto run = testing::RunHeadless({"--frames", "5", "--data-dir", data.Path().string()});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(std::regex_search(run.output, std::regex(R"(0 info Publishing backend at http://127\.0\.0\.1:\d+/)")))
      << run.output;
  // Searches the complete output, so the key may not show up in a line of any level.
  EXPECT_EQ(run.output.find("top-secret-key"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(data.Path() / "backend.sqlite3"));
}

// The game quits by ending its services; a client dripping a request into the embedded backend
// must not hold that up.
TEST(PublishingServicesTest, TheEmbeddedBackendStopsWhileAClientDripsARequest) {
  TempDir dir;
  // Held by pointer so that the services can be ended at a chosen moment and from another thread.
  auto services = std::make_unique<PublishingServices>(SettingsFrom(dir, "{}").publishing, dir.Path());
  std::smatch port;
  ASSERT_TRUE(std::regex_search(services->Endpoints().configUrl, port, std::regex(R"(:(\d+)/)")));
  testing::RawConnection dripper(std::stoi(port[1].str()));
  // Breaks off inside a header, without the blank line that ends a request's headers, so the
  // server is left waiting for the rest.
  ASSERT_TRUE(dripper.Send("GET /config.json HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: a"));
  // Runs on its own thread so that the wait can have a limit. A future from std::async waits for
  // its task when destroyed, so even after a failed assertion the test does not return until
  // reset() has.
  auto quitting = std::async(std::launch::async, [&services] { services.reset(); });
  ASSERT_EQ(quitting.wait_for(std::chrono::seconds(30)), std::future_status::ready);
  // The backend has to close the connection itself, as the client keeps its end open.
  EXPECT_TRUE(dripper.ClosedByPeer(std::chrono::seconds(30)));
}

}  // namespace
}  // namespace jg
