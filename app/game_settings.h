#pragma once
// GameSettings: the operator's settings as the game's code reads them, one typed field per key.
// They are filled once, from settings the schema has already checked (ReadGameSettings, beside the
// schema in settings_schema.cpp), so a misspelt name is a compile error rather than a failed start.

#include <optional>
#include <string>

#include "platform/ads_sdk/ads_simulation.h"
#include "platform/ads_sdk/mediation_sdk_key.h"
#include "platform/device/advertising_id_service.h"
#include "platform/net/http_options.h"
#include "platform/services/remote_settings_service.h"

namespace jg {

class Settings;

// Where the publishing layer's traffic goes; an empty address is served by the embedded backend.
struct PublishingSettings {
  std::string configUrl;
  std::string timeServiceUrl;
  std::string eventServerUrl;
  std::string attributionApiKey;
};

struct GameSettings {
  bool vsync = true;
  double masterVolume = 1.0;
  // nullopt: the settings file names no "remote_settings", and the service never answers.
  std::optional<RemoteSettingsService::Source> remoteSettings;
  AdsSimulation adsSimulation;
  std::string mediationSdkKey{kTestMediationSdkKey};
  PublishingSettings publishing;
  // The limits of every request; the user agent is the running version's, set by whoever starts it.
  HttpOptions http;
  AdvertisingIdAnswer advertisingId;
};

// The typed view of settings loaded against GameSettingsSchema().
GameSettings ReadGameSettings(const Settings& settings);

}  // namespace jg
