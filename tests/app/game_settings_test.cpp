/*
 * Checks how a JSON settings object becomes the typed GameSettings. Each row of a table pairs such
 * an object with a function that edits default-constructed settings into the expected result; the
 * loop reads the JSON through the schema and compares the two field by field. Because the
 * expectation starts from the struct's own defaults, a key that a row leaves out is checked too,
 * against its default. The JSON goes straight into a Settings object, so no settings file is read
 * here.
 */
#include "app/game_settings.h"

#include "app/settings.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace jg {
namespace {

// Settings as LoadSettings hands them on: values already checked against the game's schema.
GameSettings Read(const nlohmann::json& values) { return ReadGameSettings(Settings(GameSettingsSchema(), values, {})); }

// Field by field, so that a failure names the field that went astray.
void ExpectSame(const GameSettings& actual, const GameSettings& expected) {
  EXPECT_EQ(actual.vsync, expected.vsync);
  EXPECT_EQ(actual.masterVolume, expected.masterVolume);
  // Stops this comparison when one side has a source and the other has none, since the lines below
  // dereference both. The return leaves just this function, so the table's next row still runs.
  ASSERT_EQ(actual.remoteSettings.has_value(), expected.remoteSettings.has_value());
  if (expected.remoteSettings) {
    EXPECT_EQ(actual.remoteSettings->values, expected.remoteSettings->values);
    EXPECT_EQ(actual.remoteSettings->latencySeconds, expected.remoteSettings->latencySeconds);
  }
  // Compared within a few units in the last place: a JSON number such as 0.1 is a double and has
  // to be narrowed to match 0.1f.
  EXPECT_FLOAT_EQ(actual.adsSimulation.initLatencySeconds, expected.adsSimulation.initLatencySeconds);
  EXPECT_FLOAT_EQ(actual.adsSimulation.loadLatencySeconds, expected.adsSimulation.loadLatencySeconds);
  EXPECT_FLOAT_EQ(actual.adsSimulation.fillRate, expected.adsSimulation.fillRate);
  EXPECT_FLOAT_EQ(actual.adsSimulation.displayFailureRate, expected.adsSimulation.displayFailureRate);
  EXPECT_FLOAT_EQ(actual.adsSimulation.adDurationSeconds, expected.adsSimulation.adDurationSeconds);
  EXPECT_EQ(actual.adsSimulation.initialises, expected.adsSimulation.initialises);
  EXPECT_EQ(actual.mediationSdkKey, expected.mediationSdkKey);
  EXPECT_EQ(actual.publishing.configUrl, expected.publishing.configUrl);
  EXPECT_EQ(actual.publishing.timeServiceUrl, expected.publishing.timeServiceUrl);
  EXPECT_EQ(actual.publishing.eventServerUrl, expected.publishing.eventServerUrl);
  EXPECT_EQ(actual.publishing.attributionApiKey, expected.publishing.attributionApiKey);
  EXPECT_EQ(actual.http.connectTimeoutSeconds, expected.http.connectTimeoutSeconds);
  EXPECT_EQ(actual.http.timeoutSeconds, expected.http.timeoutSeconds);
  EXPECT_EQ(actual.http.maxBodyBytes, expected.http.maxBodyBytes);
  EXPECT_EQ(actual.advertisingId.id, expected.advertisingId.id);
  EXPECT_EQ(actual.advertisingId.trackingEnabled, expected.advertisingId.trackingEnabled);
  EXPECT_EQ(actual.advertisingId.error, expected.advertisingId.error);
  EXPECT_EQ(actual.advertisingId.latencySeconds, expected.advertisingId.latencySeconds);
}

struct Case {
  const char* name;
  nlohmann::json file;
  std::function<void(GameSettings&)> expectedChanges;  // to the built-in values
};

TEST(GameSettingsTest, EachKeyLandsInItsOwnFieldAndWhatTheFileLeavesOutKeepsItsDefault) {
  // Declared ahead of the table because the second row's function captures it by reference and is
  // called later, in the loop.
  const std::string key(86, 'k');
  const Case cases[] = {
      // The schema's defaults are the typed struct's own.
      {"no file", nlohmann::json::object(), [](GameSettings&) {}},
      // Values unlike the defaults and unlike one another, so a swap of two keys shows.
      {"every key",
       {{"vsync", false},
        {"master_volume", 0.25},
        {"remote_settings", {{"values", {{"inter_freq", 3}}}, {"latency_s", 2}}},
        {"ads_simulation",
         {{"init_latency_s", 0.1},
          {"load_latency_s", 0.2},
          {"fill_rate", 0.3},
          {"display_failure_rate", 0.4},
          {"ad_duration_s", 6},
          {"initialises", false}}},
        {"mediation_sdk_key", key},
        {"config_url", "http://c.example/conf.json"},
        {"time_service_url", "http://t.example"},
        {"event_server_url", "http://e.example/plom/sendEvent"},
        {"attribution_api_key", "a-1"},
        {"http", {{"connect_timeout_s", 1}, {"timeout_s", 2}, {"max_body_bytes", 3}}},
        {"advertising_id", {{"id", "ad-1"}, {"tracking_enabled", true}, {"error", "e"}, {"latency_s", 0.5}}}},
       [&key](GameSettings& s) {
         s.vsync = false;
         s.masterVolume = 0.25;
         // The JSON gives latency_s as the integer 2, so a whole number has to be accepted for a
         // fractional field.
         s.remoteSettings = RemoteSettingsService::Source{{{"inter_freq", 3}}, 2.0};
         s.adsSimulation = {.initLatencySeconds = 0.1f,
                            .loadLatencySeconds = 0.2f,
                            .fillRate = 0.3f,
                            .displayFailureRate = 0.4f,
                            .adDurationSeconds = 6.0f,
                            .initialises = false};
         s.mediationSdkKey = key;
         // Filled by position: configuration, time service, event server, key. A new order of the
         // struct's members has to be followed here.
         s.publishing = {"http://c.example/conf.json", "http://t.example", "http://e.example/plom/sendEvent", "a-1"};
         s.http.connectTimeoutSeconds = 1.0;
         s.http.timeoutSeconds = 2.0;
         s.http.maxBodyBytes = 3;
         s.advertisingId = {"ad-1", true, "e", 0.5};
       }},
      // An object given in part keeps the built-in values of the members it leaves out; an empty
      // "remote_settings" still makes the service answer.
      {"objects in part",
       {{"http", {{"timeout_s", 2.5}}},
        {"remote_settings", nlohmann::json::object()},
        {"ads_simulation", {{"fill_rate", 0.5}}}},
       [](GameSettings& s) {
         // The other two http members stay at their defaults and are still compared, so a reader
         // that zeroed them would fail.
         s.http.timeoutSeconds = 2.5;
         // A source that is present but has nothing set, which is not the same as an absent one.
         s.remoteSettings = RemoteSettingsService::Source{};
         s.adsSimulation.fillRate = 0.5f;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Made anew for each row, so one row's changes cannot leak into the next.
    GameSettings expected;
    c.expectedChanges(expected);
    ExpectSame(Read(c.file), expected);
  }
}

}  // namespace
}  // namespace jg
