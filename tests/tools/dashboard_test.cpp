#include <gtest/gtest.h>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "tests/support/run_game.h"
#include "tools/backend/dashboard.h"
#include "tools/backend/publishing_backend.h"

namespace jg::backend {
namespace {

class DashboardTest : public ::testing::Test {
 protected:
  DashboardTest() { backend.Start(); }

  void Send(const std::string& event, const std::string& session) {
    httplib::Client client("127.0.0.1", backend.Port());
    const auto answer = client.Get((std::string(kEventsPath) + "?event=" + event + "&session_uid=" + session).c_str());
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->status, 200);
  }

  nlohmann::json Stats(const std::string& query = "") {
    httplib::Client client("127.0.0.1", backend.Port());
    const auto answer = client.Get(("/stats.json" + query).c_str());
    EXPECT_TRUE(answer);
    return answer ? nlohmann::json::parse(answer->body) : nlohmann::json();
  }

  // The backend's clock stands at 2026-01-01 00:00:30 UTC until a test moves it.
  void Advance(std::chrono::seconds seconds) { clockSeconds += seconds.count(); }

  jg::testing::TempDir dir;
  std::atomic<std::int64_t> clockSeconds{1767225630};
  PublishingBackend backend{BackendOptions{
      .database = dir.Path() / "events.sqlite3",
      .clock = [this] { return std::chrono::system_clock::time_point(std::chrono::seconds(clockSeconds.load())); }}};
};

TEST_F(DashboardTest, FunnelFollowsEachSessionThroughItsFirstEvents) {
  // "full" plays, upgrades, watches a video and quits; "short" only starts; "inter" plays a round.
  for (const char* event :
       {"SESSION_START", "SHOW_RV_CALLED", "AD_CLOSED_RV", "HEIGHT_UPGRADE", "HEIGHT_UPGRADE", "SESSION_END"}) {
    Send(event, "full");
  }
  Send("SESSION_START", "short");
  Send("SESSION_START", "inter");
  Send("SHOW_INTER_CALLED", "inter");

  const nlohmann::json funnel = Stats()["funnel"];
  EXPECT_EQ(funnel["steps"],
            nlohmann::json({"session start", "first round", "first upgrade", "first video", "session end"}));
  EXPECT_EQ(funnel["reached"], nlohmann::json({3, 2, 1, 1, 1}));
  ASSERT_EQ(funnel["sessions"].size(), 3u);
  EXPECT_EQ(funnel["sessions"][0]["session_uid"], "inter") << "newest session first";
  const nlohmann::json full = funnel["sessions"][2];
  EXPECT_EQ(full["session_uid"], "full");
  for (const auto& time : full["reached_at"]) {
    EXPECT_TRUE(time.is_string());
  }
  EXPECT_TRUE(funnel["sessions"][1]["reached_at"][1].is_null()) << "a session that only started";

  const nlohmann::json one = Stats("?session=short")["funnel"];
  EXPECT_EQ(one["reached"], nlohmann::json({1, 0, 0, 0, 0}));
  EXPECT_EQ(one["sessions"].size(), 1u);
}

TEST_F(DashboardTest, CountsPerMinuteAndPerAdFormat) {
  for (const char* event : {"AD_LOADED_INTER", "SHOW_INTER_CALLED", "AD_CLOSED_INTER", "AD_FAILED_RV", "AD_FAILED_RV",
                            "AD_LOADED_BANNER", "SHOW_BANNER_CALLED"}) {
    Send(event, "s");
  }
  Send("SESSION_START", "other");
  const nlohmann::json stats = Stats();
  EXPECT_EQ(stats["now"], "2026-01-01 00:00:30") << "the backend's clock, not the real one";
  EXPECT_EQ(stats["per_minute"], nlohmann::json::parse(R"([{"minute": "2026-01-01 00:00", "count": 8}])"));

  const nlohmann::json expected = nlohmann::json::parse(R"([
    {"format": "BANNER", "loaded": 1, "show_calls": 1, "impressions": 0, "load_failures": 0},
    {"format": "INTER", "loaded": 1, "show_calls": 1, "impressions": 1, "load_failures": 0},
    {"format": "RV", "loaded": 0, "show_calls": 0, "impressions": 0, "load_failures": 2}])");
  EXPECT_EQ(stats["ads"], expected);
  EXPECT_EQ(Stats("?session=other")["per_minute"][0]["count"], 1);
  EXPECT_EQ(Stats("?session=other")["ads"][1]["loaded"], 0);
}

TEST_F(DashboardTest, PerMinuteChartKeepsTheHourUpToTheBackendsClock) {
  Send("SESSION_START", "s");
  Advance(std::chrono::minutes(59));
  Send("SESSION_START", "s");
  Send("SESSION_START", "s");
  EXPECT_EQ(Stats()["per_minute"], nlohmann::json::parse(R"([{"minute": "2026-01-01 00:00", "count": 1},
                                                             {"minute": "2026-01-01 00:59", "count": 2}])"));
  Advance(std::chrono::minutes(1));
  EXPECT_EQ(Stats()["per_minute"], nlohmann::json::parse(R"([{"minute": "2026-01-01 00:59", "count": 2}])"))
      << "a minute more than an hour old leaves the chart";
  Advance(std::chrono::hours(2));
  EXPECT_EQ(Stats()["per_minute"], nlohmann::json::array());
  EXPECT_EQ(Stats()["funnel"]["reached"][0], 1) << "the funnel is not bounded by the hour";
}

TEST_F(DashboardTest, PageLoadsItsScriptFromThisBackendOnly) {
  httplib::Client client("127.0.0.1", backend.Port());
  const auto page = client.Get("/");
  ASSERT_TRUE(page);
  EXPECT_NE(page->body.find("<script src=\"/dashboard.js\""), std::string::npos);
  EXPECT_NE(page->get_header_value("Content-Security-Policy").find("default-src 'self'"), std::string::npos);
  const auto script = client.Get("/dashboard.js");
  ASSERT_TRUE(script);
  EXPECT_EQ(script->status, 200);
  EXPECT_EQ(script->body.find("innerHTML"), std::string::npos) << "event text never becomes markup";
}

// The whole page in a real browser: it must run its script without a console message and draw
// the events this test sent into its per-minute chart.
class DashboardInBrowserTest : public DashboardTest {
 protected:
  jg::testing::GameRun RunBrowser(const std::string& url) {
    const std::filesystem::path profile = dir.Path() / "chromium-profile";
    std::filesystem::create_directories(profile);
    std::string command =
        "chromium --headless --disable-gpu --disable-quic --no-first-run "
        "--disable-background-networking --disable-component-update --disable-sync "
        "--enable-logging=stderr --v=0 --virtual-time-budget=5000 --user-data-dir='" +
        profile.string() + "'";
    if (::geteuid() == 0) {
      command += " --no-sandbox";  // chromium refuses to start as root with its sandbox on
    }
    command += " --dump-dom '" + url + "' > '" + (dir / "dom.html") + "' 2> '" + (dir / "browser.log") + "'";
    return jg::testing::RunCommand(command);
  }
};

TEST_F(DashboardInBrowserTest, DrawsTheEventsSentAndLogsNoConsoleMessage) {
  ASSERT_EQ(jg::testing::RunCommand("command -v chromium").exitCode, 0)
      << "chromium is missing: scripts/install-deps installs it";
  constexpr int kEvents = 7;
  for (int i = 0; i < kEvents; ++i) {
    Send(i == 0 ? "SESSION_START" : "AD_LOADED_BANNER", "browser-session");
  }
  const jg::testing::GameRun run = RunBrowser(backend.BaseUrl() + "/");
  const std::string dom = jg::testing::ReadText(dir / "dom.html");
  const std::string log = jg::testing::ReadText(dir / "browser.log");
  ASSERT_EQ(run.exitCode, 0) << run.output << log;

  EXPECT_EQ(log.find("CONSOLE"), std::string::npos) << log;
  const auto chartStart = dom.find("id=\"per-minute\"");
  const auto chartEnd = dom.find("id=\"funnel\"");
  ASSERT_NE(chartStart, std::string::npos) << dom;
  ASSERT_NE(chartEnd, std::string::npos) << dom;
  const std::string chart = dom.substr(chartStart, chartEnd - chartStart);
  ASSERT_NE(chart.find("<svg"), std::string::npos) << "the script drew the chart: " << chart;
  int bars = 0;
  int drawn = 0;
  const std::regex bar("data-label=\"([0-9:]+)\" data-count=\"([0-9]+)\"");
  for (auto match = std::sregex_iterator(chart.begin(), chart.end(), bar); match != std::sregex_iterator(); ++match) {
    ++bars;
    drawn += std::stoi((*match)[2]);
  }
  EXPECT_EQ(bars, 60) << "one bar per minute of the hour: " << chart;
  EXPECT_EQ(drawn, kEvents) << chart;
  EXPECT_NE(chart.find("data-label=\"00:00\" data-count=\"7\""), std::string::npos)
      << "the events fall in the backend's minute: " << chart;
  EXPECT_NE(dom.find("Updated at 2026-01-01 00:00:30 UTC"), std::string::npos) << dom;
  EXPECT_NE(dom.find("browser-session"), std::string::npos) << "the session shows in the funnel and the list";
}

}  // namespace
}  // namespace jg::backend
