#pragma once
// RemoteSettingsService: the engine's remote-settings service. This build serves the values of the
// settings file's "remote_settings" object ({"values": {...}, "latency_s": 0.5}) as if they had been
// fetched: a before-fetch notification in the first frame, the completion notification
// (true, true, 200) once the latency has passed. Without that object it never completes, like a
// service that cannot be reached.

#include <optional>

#include <nlohmann/json.hpp>

#include "platform/core/engine_system.h"
#include "platform/core/multicast.h"

namespace jg {

class RemoteSettingsService : public EngineSystem {
 public:
  struct Source {
    nlohmann::json values = nlohmann::json::object();
    double latencySeconds = 0.5;
  };

  // nullopt: the service is unreachable.
  explicit RemoteSettingsService(std::optional<Source> source);

  // (wasUpdatedFromServer, settingsChanged, serverResponse)
  Multicast<bool, bool, int> Completed;
  Multicast<> BeforeFetchFromServer;

  int GetInt(std::string_view key, int fallback) const;
  float GetFloat(std::string_view key, float fallback) const;
  bool HasCompleted() const { return completed_; }

  void Present() override;

 private:
  std::optional<Source> source_;
  bool fetchStarted_ = false;
  bool completed_ = false;
  double dueTime_ = 0.0;
};

}  // namespace jg
