#pragma once
// A headless engine with a real HTTP client, for tests that talk to local servers. The network moves
// in lockstep with the frames, as in headless runs of the game.

#include <chrono>
#include <functional>

#include "platform/net/http_client.h"
#include "tests/support/engine_fixture.h"

namespace jg::testing {

class HttpEngineTest : public EngineTest {
 protected:
  explicit HttpEngineTest(HttpOptions options = {}) : client(engine.AddSystem<HttpClient>(std::move(options))) {
    client.SetLockstep(true);
  }

  // Runs frames until `done` holds or `seconds` of real time have passed; returns whether it held.
  bool RunFramesUntil(const std::function<bool()>& done, double seconds = 10.0, float frameSeconds = kFrame) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) {
        return false;
      }
      engine.RunFrame(frameSeconds);
    }
    return true;
  }

  HttpClient& client;
};

}  // namespace jg::testing
