#pragma once
// The engine systems the game runs on, added in the order the frame needs them: input before the UI
// (whose clicks read it) with the mediation SDK between them (a full-screen ad takes the input), the HTTP
// client, physics and animation, sound, the remote-settings and advertising-identifier services, and
// drawing last.

#include <memory>
#include <optional>

#include "platform/ads_sdk/ads_simulation.h"
#include "platform/device/advertising_id_service.h"
#include "platform/input/input_source.h"
#include "platform/net/http_options.h"
#include "platform/services/remote_settings_service.h"

namespace jg {

class Engine;
class InputSource;
class Renderer;

struct GameSystemsSetup {
  std::unique_ptr<InputSource> input;  // nullptr: no input at all
  Renderer* renderer = nullptr;        // nullptr: nothing is drawn (the visibility pass still runs)
  bool silentAudio = true;             // sound is played into a silent recorder (headless runs)
  // The renderer draws only the frames a screenshot captures (headless runs); a window draws every one.
  bool drawOnlyScreenshots = true;
  float masterVolume = 1.0f;
  std::optional<RemoteSettingsService::Source> remoteSettings;
  AdsSimulation adsSimulation;
  HttpOptions http;
  // The network moves with the frames (headless runs), so that an answer's frame never depends on
  // how fast the machine is.
  bool httpLockstep = false;
  AdvertisingIdAnswer advertisingId;
};

void AddGameSystems(Engine& engine, GameSystemsSetup setup);

}  // namespace jg
