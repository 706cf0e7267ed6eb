#pragma once
// AdvertisingIdService: the platform's asynchronous advertising-identifier request. A desktop has no
// advertising identifier; this build answers what the settings' "advertising_id" object says
// ({"id": "...", "tracking_enabled": true, "error": "", "latency_s": 0.2}), by default an empty id with
// tracking disabled and no error. Answers arrive after the latency in game time, on the main thread.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine_system.h"

namespace jg {

struct AdvertisingIdAnswer {
  std::string id{};
  bool trackingEnabled = false;
  std::string error{};
  double latencySeconds = 0.0;
};

class AdvertisingIdService : public EngineSystem {
 public:
  using Callback =
      std::function<void(const std::string& advertisingId, bool trackingEnabled, const std::string& error)>;

  explicit AdvertisingIdService(AdvertisingIdAnswer answer = {}) : answer_(std::move(answer)) {}

  // Asks the running engine's service; false (and no answer ever) when the engine has none.
  static bool RequestAdvertisingIdentifierAsync(Callback callback);

  void Request(Callback callback);
  void Present() override;

 private:
  struct Pending {
    Callback callback;
    double dueTime = 0.0;
  };

  AdvertisingIdAnswer answer_;
  std::vector<Pending> pending_;
};

}  // namespace jg
