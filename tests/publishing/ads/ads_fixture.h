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
    client.SetFrameWait(kAdFrame);
    ApiReqHandler::SetEventServerUrl(server.EventServerUrl());
    engine.CreateObject("Events").AddComponent<QelEventApi>();
  }
  ~AdsTest() override { ApiReqHandler::SetEventServerUrl(""); }

  void Run(int frames) { RunFrames(frames, kAdFrame); }
  void RunSeconds(float seconds) { Run(static_cast<int>(seconds * 64.0f + 0.5f)); }
  void StartSdk() {
    sdk.InitializeSdk();
    Run(1);
  }

  // Every event sent so far, once the server has them all.
  std::vector<ReceivedEvent> Events() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (client.InFlight() > 0 && std::chrono::steady_clock::now() < deadline) {
      client.WaitForActivity(0.01);
      client.Pump();
    }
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
};

}  // namespace jg::testing
