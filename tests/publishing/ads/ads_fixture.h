#pragma once
// Ad units on the stand-in mediation SDK, reporting to a recording event server through the real
// HTTP client. Frames are 1/64 s, so that the retry waits add up to whole frames.

#include <chrono>
#include <string>
#include <vector>

#include "platform/ads_sdk/mediation_sdk.h"
#include "platform/net/http_client.h"
#include "publishing/core/api_req_handler.h"
#include "publishing/core/qel_event_api.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/recording_event_server.h"

namespace jg::testing {

// Quick and certain: the SDK starts in one frame and fills every request in the next.
inline AdsSimulation InstantAds() {
  AdsSimulation simulation;
  simulation.initLatencySeconds = 0.0f;
  simulation.loadLatencySeconds = 0.0f;
  return simulation;
}

class AdsTest : public EngineTest {
 protected:
  static constexpr float kAdFrame = 1.0f / 64.0f;

  explicit AdsTest(AdsSimulation simulation = InstantAds())
      : client(engine.AddSystem<HttpClient>()), sdk(engine.AddSystem<MediationSdk>(engine, simulation)) {
    client.SetLockstep(true);
    ApiReqHandler::SetEventServerUrl(server.EventServerUrl());
    publishingObject.AddComponent<QelEventApi>();
  }
  ~AdsTest() override {
    Events();  // a request cut off half-way would hold the server's one worker until it times out
  }

  void Run(int frames) { RunFrames(frames, kAdFrame); }
  void RunSeconds(float seconds) { Run(static_cast<int>(seconds * 64.0f + 0.5f)); }
  void StartSdk() {
    sdk.InitializeSdk();
    Run(1);
  }

  // Every event sent so far, once the server has them all.
  std::vector<ReceivedEvent> Events() {
    client.FinishInFlight();
    return server.Received();
  }
  std::vector<ReceivedEvent> EventsNamed(const std::string& name) {
    std::vector<ReceivedEvent> matching;
    for (const ReceivedEvent& event : Events()) {
      if (event.name == name) matching.push_back(event);
    }
    return matching;
  }

  RecordingEventServer server;
  HttpClient& client;
  MediationSdk& sdk;
  // Carries the event sender, as the game's "QelManager" does.
  SceneObject& publishingObject = engine.CreateObject("QelManager");
};

}  // namespace jg::testing

#include "publishing/ads/qel_ad_manager.h"
#include "publishing/core/qel_config_json.h"
#include "publishing/core/qel_manager.h"

namespace jg::testing {

// The configuration's three unit ids.
inline QelConfigJson ConfigWithUnits() {
  QelConfigJson conf;
  conf.monetization.mediation.meta.banner.android_id = "banner-unit";
  conf.monetization.mediation.meta.inter.android_id = "inter-unit";
  conf.monetization.mediation.meta.rv.android_id = "rv-unit";
  return conf;
}

// "QelManager" with the ad manager and the root, without the configuration manager: tests hand the
// ad manager its configuration themselves.
class AdsRootTest : public AdsTest {
 protected:
  explicit AdsRootTest(bool autoShowBanner = false) {
    SceneObject& object = publishingObject;
    ads = &object.AddComponent<QelAdManager>();
    ads->AutoShowBanner = autoShowBanner;
    ads->MediationSdkKey = "a-key";
    root = &object.AddComponent<QelManager>();
  }

  // Mediation started and every unit loaded.
  void StartAds() {
    ads->InitMediation(ConfigWithUnits());
    Run(3);
  }

  QelAdManager* ads = nullptr;
  QelManager* root = nullptr;
};

}  // namespace jg::testing
