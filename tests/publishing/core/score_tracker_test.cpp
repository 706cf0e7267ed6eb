/*
 * Drives a ScoreTracker through height upgrades and compares what reaches two sinks: the event
 * server, read back from a real local backend, and the attribution SDK, read from its list of sent
 * events. A test calls Create with its groups of marks, then UpgradeTo to set the height and
 * notify the tracker, and finally collects both lists. Development builds are covered separately,
 * because there the marks are sent at creation without an upgrade.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/attribution_sdk/attribution_sdk.h"
#include "platform/core/application_context.h"
#include "platform/net/http_client.h"
#include "publishing/core/api_req_handler.h"
#include "publishing/core/qel_config_json.h"
#include "publishing/core/qel_event_api.h"
#include "publishing/core/qel_manager.h"
#include "publishing/core/score_tracker.h"
#include "publishing/core/tenjin_manager.h"
#include "tests/support/engine_fixture.h"
#include "tools/backend/publishing_backend.h"

namespace jg {
namespace {

constexpr const char* kKey = "attribution-key";

// Values are kept as text, the way the backend stores query fields, so a height of 100 is compared
// as "100".
struct Report {
  std::string name;
  std::string value;
  std::string comment;
  bool operator==(const Report&) const = default;
};

// GoogleTest finds this overload through the argument's namespace, so it has to stay in the same
// namespace as Report for failures to print readable fields.
void PrintTo(const Report& report, std::ostream* out) {
  *out << "{" << report.name << ", " << report.value << ", \"" << report.comment << "\"}";
}

// The height milestones against the local backend (through the real HTTP client) and the attribution
// stand-in. The height value is whatever the test says it is.
class ScoreTrackerTest : public ::testing::Test {
 protected:
  ScoreTrackerTest() : ScoreTrackerTest(false) {}
  // Members are initialized in declaration order, whatever the order written here. Options()
  // assigns directory_ while backend_ is being built, so directory_ must stay declared before
  // backend_, and engine before client.
  explicit ScoreTrackerTest(bool developmentBuild)
      : backend_(Options()),
        engine(EngineConfig{.seed = 1, .headless = true, .developmentBuild = developmentBuild}),
        client(engine.AddSystem<HttpClient>()) {
    backend_.Start();
    WaitUntilTheBackendServes();
    ApiReqHandler::SetEventServerUrl(backend_.BaseUrl() + backend::kEventServerPath);
    client.SetLockstep(true);
  }
  ~ScoreTrackerTest() override {
    // The database file lies inside the directory, so the backend stops before the directory is
    // removed.
    backend_.Stop();
    std::filesystem::remove_all(directory_);
  }

  // A stop that comes before the server has begun to listen would leave its thread listening forever.
  void WaitUntilTheBackendServes() {
    httplib::Client probe("127.0.0.1", backend_.Port());
    // Any HTTP response ends the wait, whatever its status, since the result is false only when no
    // response came. 6000 attempts with 5 ms pauses allow about 30 seconds of sleeping.
    for (int attempt = 0; attempt < 6000 && !probe.Get("/events.json"); ++attempt) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  backend::BackendOptions Options() {
    // The clock count gives each fixture its own directory, so events stored by one test do not
    // show up in another's counts.
    directory_ = std::filesystem::temp_directory_path() /
                 ("jg-score-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::filesystem::create_directories(directory_);
    backend::BackendOptions options;
    options.database = directory_ / "backend.sqlite3";
    return options;
  }

  void Create(std::vector<PpeEventsJson> groups) {
    // The scope stays open to the end of the function, so the key, the config and the height
    // source are all set before it closes.
    Engine::ConstructionScope scene(engine);
    SceneObject& root = engine.CreateObject("QelManager");
    root.AddComponent<TenjinManager>().APIKEY = kKey;
    root.AddComponent<QelEventApi>();
    QelManager& manager = root.AddComponent<QelManager>();
    manager.AppConf = std::make_shared<QelConfigJson>();
    manager.AppConf->ppe_events = std::move(groups);
    tracker = &engine.CreateObject("ScoreTracker").AddComponent<ScoreTracker>();
    // Reads the height when called rather than copying it now, so later changes made by UpgradeTo
    // are seen.
    tracker->HeightSpec = [this] { return height; };
  }

  void UpgradeTo(int value) {
    // Must come before the notification, because the tracker fetches the new value through
    // HeightSpec.
    height = value;
    tracker->OnHeightUpgraded();
  }

  // The height reports the backend received, oldest first, once every request has landed.
  std::vector<Report> HeightReports() {
    // Without this, a report still on its way would be missed, and a check for an empty list would
    // prove nothing.
    client.FinishInFlight();
    std::vector<Report> reports;
    for (const backend::StoredEvent& event : backend_.Events().Latest({})) {
      const std::string& name = event.fields.at("event");
      // Matches names that start with "HEIGHT", which keeps both HEIGHT_UPGRADE and
      // HEIGHT_EVENT_REACHED and drops unrelated events.
      if (name.rfind("HEIGHT", 0) == 0) {
        // Latest returns the newest first; inserting at the front turns that into oldest first.
        reports.insert(reports.begin(), {name, event.fields.at("event_num_value"), event.fields.at("comment")});
      }
    }
    return reports;
  }
  std::vector<std::string> AttributionEvents() { return AttributionSdk::GetInstance(kKey).SentEvents(); }

  // Declared first, so it is built before the members that use it and destroyed after them.
  ApplicationContext context;  // the event server's address and the attribution SDK, for this test alone
  std::filesystem::path directory_;
  backend::PublishingBackend backend_;
  // Declared before the engine, so it outlives it and can still take messages logged during the
  // engine's shutdown.
  testing::LogCapture log;
  Engine engine;
  HttpClient& client;
  ScoreTracker* tracker = nullptr;
  int height = 0;
};

// Group name, attribution prefix and marks. The prefix and the mark form the attribution event, so
// 100 becomes "P100".
const PpeEventsJson kHeightMarks{"HEIGHT_REACHED", "P", {100, 200}};

TEST_F(ScoreTrackerTest, AnUpgradeOntoAMarkReportsTheMilestoneToBothSinks) {
  Create({kHeightMarks});
  engine.RunFrame(0.01f);
  UpgradeTo(100);
  // 150 lies between the two marks, so it adds an upgrade report but no second milestone.
  UpgradeTo(150);
  // Each event is its own request; the backend may take them in any order.
  EXPECT_THAT(HeightReports(), ::testing::UnorderedElementsAre(Report{"HEIGHT_UPGRADE", "100", ""},
                                                               Report{"HEIGHT_EVENT_REACHED", "100", "sent to tenjin"},
                                                               Report{"HEIGHT_UPGRADE", "150", ""}));
  EXPECT_EQ(AttributionEvents(), std::vector<std::string>{"P100"});
  EXPECT_TRUE(log.Contains(LogLevel::Info, " _heightSpec.GetSpecIntValue() 150"));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Firing event for mark 100"));
}

struct GroupCase {
  const char* name;
  std::vector<PpeEventsJson> groups;
  // The number of milestone reports expected at the event server, not counting the upgrade report.
  int reached;
  std::vector<std::string> attribution;
};

void PrintTo(const GroupCase& c, std::ostream* out) { *out << c.name; }

class GroupsTest : public ScoreTrackerTest, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(GroupsTest, GroupsDecideHowManyMilestonesAnUpgradeFires) {
  const GroupCase& c = GetParam();
  Create(c.groups);
  engine.RunFrame(0.01f);
  UpgradeTo(100);
  const std::vector<Report> reports = HeightReports();
  const Report upgrade{"HEIGHT_UPGRADE", "100", ""};
  // One upgrade report plus the milestones: two matching groups give 1 + 2 = 3. Together with the
  // two counts below, this leaves no room for an unexpected report.
  ASSERT_EQ(reports.size(), 1 + static_cast<std::size_t>(c.reached));
  EXPECT_EQ(std::count(reports.begin(), reports.end(), upgrade), 1);
  EXPECT_EQ(std::count(reports.begin(), reports.end(), Report{"HEIGHT_EVENT_REACHED", "100", "sent to tenjin"}),
            c.reached);
  // Order matters here, unlike for the server reports: attribution events follow the order of the
  // groups, A100 before B100.
  EXPECT_EQ(AttributionEvents(), c.attribution);
}

// A repeated mark is merged within a group but not across groups. Group B also lists 50, which the
// jump from 0 to 100 passes; since only B100 is expected from it, a mark fires when the height
// equals it, not when it is crossed.
INSTANTIATE_TEST_SUITE_P(
    ScoreTrackerTest, GroupsTest,
    ::testing::Values(GroupCase{"AMarkListedTwiceFiresOnce", {{"HEIGHT_REACHED", "P", {100, 100}}}, 1, {"P100"}},
                      GroupCase{"TwoGroupsWithTheMarkFireOneEach",
                                {{"HEIGHT_REACHED", "A", {100}}, {"HEIGHT_REACHED", "B", {50, 100}}},
                                2,
                                {"A100", "B100"}},
                      GroupCase{"AGroupOfAnotherNameIsSkipped", {{"COINS", "C", {100}}}, 0, {}},
                      GroupCase{"NoGroups", {}, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

class DevelopmentBuildScoreTrackerTest : public ScoreTrackerTest {
 protected:
  DevelopmentBuildScoreTrackerTest() : ScoreTrackerTest(true) {}
};

TEST_F(DevelopmentBuildScoreTrackerTest, EveryMarkOfEveryGroupGoesToAttributionAtCreation) {
  // No upgrade follows, and the COINS group, which a height upgrade would skip, is included too.
  // The mark -5 shows that the sign is kept right after the prefix: "C-5".
  Create({{"HEIGHT_REACHED", "P", {100, 200}}, {"COINS", "C", {-5}}});
  EXPECT_TRUE(log.Contains(LogLevel::Info, "This is a debug build!"));
  EXPECT_EQ(AttributionEvents(), (std::vector<std::string>{"P100", "P200", "C-5"}));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "DEBUG EVENT SENT: C-5"));
  EXPECT_TRUE(HeightReports().empty()) << "nothing goes to the event server";
}

// The counterpart of the development build test: with the flag off, the marks stay silent until an
// upgrade reaches one.
TEST_F(ScoreTrackerTest, AReleaseBuildFiresNothingAtCreation) {
  Create({kHeightMarks});
  EXPECT_TRUE(AttributionEvents().empty());
  EXPECT_FALSE(log.Contains(LogLevel::Info, "This is a debug build!"));
}

}  // namespace
}  // namespace jg
