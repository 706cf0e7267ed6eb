#include "app/game_settings.h"

#include "app/settings.h"

#include <gtest/gtest.h>

namespace jg {
namespace {

// Settings as LoadSettings hands them on: values already checked against the game's schema.
GameSettings Read(const nlohmann::json& values) {
  return ReadGameSettings(Settings(GameSettingsSchema(), values, {}));
}

TEST(GameSettingsTest, WithoutAFileEveryFieldHoldsTheSchemasDefault) {
  const GameSettings settings = Read(nlohmann::json::object());
  const GameSettings typed;
  EXPECT_TRUE(settings.vsync);
  EXPECT_EQ(settings.masterVolume, 1.0);
  EXPECT_FALSE(settings.remoteSettings) << "without the key the service never answers";
  EXPECT_EQ(settings.adsSimulation.fillRate, typed.adsSimulation.fillRate);
  EXPECT_TRUE(settings.adsSimulation.initialises);
  EXPECT_EQ(settings.mediationSdkKey, kTestMediationSdkKey);
  EXPECT_EQ(settings.publishing.configUrl, "");
  EXPECT_EQ(settings.publishing.timeServiceUrl, "");
  EXPECT_EQ(settings.publishing.eventServerUrl, "");
  EXPECT_EQ(settings.publishing.attributionApiKey, "");
  EXPECT_EQ(settings.http.connectTimeoutSeconds, 5.0);
  EXPECT_EQ(settings.http.timeoutSeconds, 15.0);
  EXPECT_EQ(settings.http.maxBodyBytes, 1048576u);
  EXPECT_EQ(settings.advertisingId.id, "");
  EXPECT_FALSE(settings.advertisingId.trackingEnabled);
}

// Every key lands in its own field; values unlike the defaults and unlike one another show a swap.
TEST(GameSettingsTest, EveryKeyOfTheFileLandsInItsOwnField) {
  const std::string key(86, 'k');
  const GameSettings settings = Read({
      {"vsync", false},
      {"master_volume", 0.25},
      {"remote_settings", {{"values", {{"inter_freq", 3}}}, {"latency_s", 2}}},
      {"ads_simulation",
       {{"init_latency_s", 0.1}, {"load_latency_s", 0.2}, {"fill_rate", 0.3}, {"display_failure_rate", 0.4},
        {"ad_duration_s", 6}, {"initialises", false}}},
      {"mediation_sdk_key", key},
      {"config_url", "http://c.example/conf.json"},
      {"time_service_url", "http://t.example"},
      {"event_server_url", "http://e.example/plom/sendEvent"},
      {"attribution_api_key", "a-1"},
      {"http", {{"connect_timeout_s", 1}, {"timeout_s", 2}, {"max_body_bytes", 3}}},
      {"advertising_id", {{"id", "ad-1"}, {"tracking_enabled", true}, {"error", "e"}, {"latency_s", 0.5}}},
  });
  EXPECT_FALSE(settings.vsync);
  EXPECT_EQ(settings.masterVolume, 0.25);
  ASSERT_TRUE(settings.remoteSettings);
  EXPECT_EQ(settings.remoteSettings->values, (nlohmann::json{{"inter_freq", 3}}));
  EXPECT_EQ(settings.remoteSettings->latencySeconds, 2.0);
  EXPECT_FLOAT_EQ(settings.adsSimulation.initLatencySeconds, 0.1f);
  EXPECT_FLOAT_EQ(settings.adsSimulation.loadLatencySeconds, 0.2f);
  EXPECT_FLOAT_EQ(settings.adsSimulation.fillRate, 0.3f);
  EXPECT_FLOAT_EQ(settings.adsSimulation.displayFailureRate, 0.4f);
  EXPECT_FLOAT_EQ(settings.adsSimulation.adDurationSeconds, 6.0f);
  EXPECT_FALSE(settings.adsSimulation.initialises);
  EXPECT_EQ(settings.mediationSdkKey, key);
  EXPECT_EQ(settings.publishing.configUrl, "http://c.example/conf.json");
  EXPECT_EQ(settings.publishing.timeServiceUrl, "http://t.example");
  EXPECT_EQ(settings.publishing.eventServerUrl, "http://e.example/plom/sendEvent");
  EXPECT_EQ(settings.publishing.attributionApiKey, "a-1");
  EXPECT_EQ(settings.http.connectTimeoutSeconds, 1.0);
  EXPECT_EQ(settings.http.timeoutSeconds, 2.0);
  EXPECT_EQ(settings.http.maxBodyBytes, 3u);
  EXPECT_EQ(settings.advertisingId.id, "ad-1");
  EXPECT_TRUE(settings.advertisingId.trackingEnabled);
  EXPECT_EQ(settings.advertisingId.error, "e");
  EXPECT_EQ(settings.advertisingId.latencySeconds, 0.5);
}

// An object given in part keeps the built-in values of the members it leaves out.
TEST(GameSettingsTest, MembersLeftOutOfAnObjectKeepTheirBuiltInValues) {
  const GameSettings settings = Read({{"http", {{"timeout_s", 2.5}}},
                                      {"remote_settings", nlohmann::json::object()},
                                      {"ads_simulation", {{"fill_rate", 0.5}}}});
  EXPECT_EQ(settings.http.timeoutSeconds, 2.5);
  EXPECT_EQ(settings.http.connectTimeoutSeconds, 5.0);
  EXPECT_EQ(settings.http.maxBodyBytes, 1048576u);
  ASSERT_TRUE(settings.remoteSettings) << "given, even empty, the service answers";
  EXPECT_EQ(settings.remoteSettings->values, nlohmann::json::object());
  EXPECT_EQ(settings.remoteSettings->latencySeconds, 0.5);
  EXPECT_FLOAT_EQ(settings.adsSimulation.fillRate, 0.5f);
  EXPECT_FLOAT_EQ(settings.adsSimulation.adDurationSeconds, AdsSimulation{}.adDurationSeconds);
}

}  // namespace
}  // namespace jg
