// The boot scene against the real local backend (configuration and server time) and the stand-in
// mediation SDK, with the events caught by a recording server: the start-up order, the hand-over to
// "GameScene", and the starts that do not finish.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/game_systems.h"
#include "app/game_settings.h"
#include "app/publishing_services.h"
#include "app/scenes/scene_catalog.h"
#include "app/settings.h"
#include "platform/ads_sdk/mediation_sdk.h"
#include "platform/core/application_context.h"
#include "platform/core/player_prefs.h"
#include "platform/core/pref_store.h"
#include "platform/core/screen.h"
#include "platform/input/input.h"
#include "platform/net/http_client.h"
#include "publishing/core/qel_config_json.h"
#include "publishing/core/qel_event.h"
#include "publishing/core/qel_manager.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/recording_event_server.h"
#include "tests/support/run_game.h"

namespace jg {
namespace {

using testing::ReceivedEvent;

// Owns a whole game start: a test calls Boot once, steps frames with RunUntil or RunFrames, then
// compares the events that reached the server. Time moves by kFrame per frame, so frame counts
// stand for game time and not for how fast the machine is.
class BootSceneTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  // The prefs member has its initializer run before this body, so the pointer handed over here
  // already refers to an open store.
  BootSceneTest() { PlayerPrefs::Install(prefs.get()); }
  // Runs before any member is destroyed: requests still in flight finish while the engine and the
  // recording server exist, and the global prefs pointer is cleared before the store behind it
  // goes away.
  ~BootSceneTest() override {
    DrainEvents();
    PlayerPrefs::Install(nullptr);
  }

  // Events go to the recording server; what the settings leave empty comes from the embedded backend.
  void Boot(nlohmann::json values = nlohmann::json::object(), AdsSimulation ads = {}) {
    // Written after the caller's values, so a test can replace the configuration address but
    // cannot send events anywhere except to the recorder.
    values["event_server_url"] = events.EventServerUrl();
    const GameSettings settings = ReadGameSettings(Settings(GameSettingsSchema(), values, {}));
    services = std::make_unique<PublishingServices>(settings.publishing, dir.Path());
    GameSystemsSetup setup;
    setup.adsSimulation = ads;
    setup.http = HttpOptionsFrom(settings, "test");
    setup.httpLockstep = true;
    AddGameSystems(engine, std::move(setup));
    RegisterGameScenes(engine);
    ASSERT_TRUE(engine.LoadScene(kBootSceneName));
    root = engine.Find(QelManager::kObjectName)->GetComponent<QelManager>();
    // The handler notes the frame in which readiness was raised, which a test can later compare
    // with the frame of the scene change. It stays empty when the event never comes.
    root->OnQelReady.Add([this] { readyFrame = engine.FrameCount(); }, root->LifeToken());
  }

  // Tests the condition before each frame, so one that already holds runs no frame. It is
  // evaluated once more for the result, which means it must tolerate repeated calls. The default
  // limit of 1200 frames is 20 seconds of game time.
  bool RunUntil(const std::function<bool()>& condition, int frameLimit = 1200) {
    for (int i = 0; i < frameLimit && !condition(); ++i) engine.RunFrame(kFrame);
    return condition();
  }
  void RunFrames(int count) {
    for (int i = 0; i < count; ++i) engine.RunFrame(kFrame);
  }
  std::string SceneName() { return engine.ActiveScene().Name(); }

  // Waits for outstanding requests first, so an event already sent is not missed because its
  // request was still under way. The list is not used up by reading it: a test can poll its size
  // and then compare the full contents.
  std::vector<ReceivedEvent> DrainEvents() {
    if (HttpClient* http = engine.GetSystem<HttpClient>()) {
      http->FinishInFlight();
    }
    return events.Received();
  }

  ApplicationContext context;  // a fresh process's state, for this test alone
  testing::LogCapture log;
  testing::TempDir dir;
  testing::RecordingEventServer events;
  std::unique_ptr<PrefStore> prefs = PrefStore::OpenInMemory();
  std::unique_ptr<PublishingServices> services;
  // Declared after the prefs, the services and the server so that it is destroyed before them,
  // since members go in reverse order.
  Engine engine{EngineConfig{.seed = 5, .headless = true}};
  QelManager* root = nullptr;
  std::optional<std::int64_t> readyFrame;
};

// Polls until the last expected effects are in, then compares the complete list. An additional,
// absent or reordered event fails the comparison.
TEST_F(BootSceneTest, ANormalStartReportsInOrderAndOpensTheGameOnlyWhenReady) {
  Boot();
  std::optional<std::int64_t> gameFrame;
  ASSERT_TRUE(RunUntil([&] {
    // Kept from the first frame that shows the game scene, because polling goes on for the banner
    // and the remaining events.
    if (!gameFrame && SceneName() == kGameSceneName) gameFrame = engine.FrameCount();
    return gameFrame && engine.GetSystem<MediationSdk>()->IsBannerShowing() && DrainEvents().size() >= 8;
  }));
  ASSERT_TRUE(readyFrame.has_value());
  EXPECT_EQ(*gameFrame, *readyFrame) << "the load swaps scenes at the end of the ready frame";
  EXPECT_TRUE(root->AppConf != nullptr);
  EXPECT_GT(root->AppConf->ServerEpochUTC, 1600000000) << "the backend's world time";
  const std::vector<ReceivedEvent> expected = {
      {"SESSION_START", "-1", ""},   {"CONFIG_LOADED", "-1", ""},           {"MEDIATION_INITIALIZED", "-1", ""},
      {"ADS_INITIALIZED", "-1", ""}, {"SHOW_BANNER_CALLED", "-1", "Ready"}, {"AD_LOADED_BANNER", "-1", ""},
      {"AD_LOADED_RV", "-1", ""},    {"AD_LOADED_INTER", "-1", ""}};
  EXPECT_EQ(DrainEvents(), expected);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "GameLoader start"));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "GameLoader OnSdkInitialed"));
  EXPECT_NE(engine.Find(QelManager::kObjectName), nullptr) << "the root lives on in the game";
  EXPECT_NE(engine.Find("RemoteConf"), nullptr);
}

TEST_F(BootSceneTest, WithoutAConfigurationTheRunQuitsAfterReportingIt) {
  Boot({{"config_url", "http://127.0.0.1:1/config.json"}});
  // Nothing is expected to listen on port 1 of the loopback address, so the download fails without
  // outside network access.
  ASSERT_TRUE(RunUntil([&] { return engine.QuitRequested(); }));
  EXPECT_TRUE(root->QuitForMissingConfiguration());
  EXPECT_EQ(root->AppConf, nullptr);
  // The test steps frames itself, so it also has to run the quit hooks itself. SESSION_END is
  // expected after this call.
  engine.RunQuitHooks();
  EXPECT_EQ(DrainEvents(), (std::vector<ReceivedEvent>{
                               {"SESSION_START", "-1", ""}, {"CONFIG_LOADED", "-1", ""}, {"SESSION_END", "-1", ""}}));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Network error for remote config"));
  EXPECT_EQ(SceneName(), kBootSceneName);
}

TEST_F(BootSceneTest, AnSdkThatNeverStartsKeepsTheSpinnerTurningInTheBootScene) {
  AdsSimulation silent;
  // The SDK never reports that it has started, which leaves the start waiting without an error or
  // a quit.
  silent.initialises = false;
  Boot(nlohmann::json::object(), silent);
  SceneObject* spinner = engine.Find("LoadingSpinner");
  ASSERT_NE(spinner, nullptr);
  RunFrames(600);
  EXPECT_EQ(SceneName(), kBootSceneName);
  EXPECT_FALSE(readyFrame.has_value());
  EXPECT_FALSE(engine.QuitRequested());
  // At one degree per frame, 600 frames make 600 degrees, or 240 past a full turn. Reducing both
  // sides by whole turns compares the angle shown, and the tolerance absorbs the rounding of 600
  // additions.
  EXPECT_NEAR(std::fmod(spinner->LocalRotation(), 360.0f), std::fmod(600.0f, 360.0f), 1e-2f);
  EXPECT_EQ(DrainEvents(), (std::vector<ReceivedEvent>{{"SESSION_START", "-1", ""}, {"CONFIG_LOADED", "-1", ""}}));
}

// The real binary: exit code 3 with one line naming the address, after the quit's events went out.
TEST(BootBinaryTest, NoConfigurationExitsWithThreeAfterTheQuitPath) {
  testing::TempDir data;
  testing::RecordingEventServer events;
  // The temporary stream closes at the end of this statement, so the settings are completely
  // written before the program starts and reads them.
  std::ofstream(data / "settings.json") << R"({"config_url": "http://127.0.0.1:1/config.json", "event_server_url": ")"
                                        << events.EventServerUrl() << "\"}";
  const auto run = testing::RunHeadless({"--frames", "600", "--data-dir", data.Path().string()});
  EXPECT_EQ(run.exitCode, 3) << run.output;
  EXPECT_NE(run.output.find("jellyglide: no configuration could be loaded from http://127.0.0.1:1/config.json: "
                            "Network error for remote config"),
            std::string::npos)
      << run.output;
  EXPECT_EQ(events.Names(), (std::vector<std::string>{"SESSION_START", "CONFIG_LOADED", "SESSION_END"}));
}

}  // namespace
}  // namespace jg
