#pragma once
// PublishingServices: where the publishing layer's traffic goes. The settings name the configuration
// document, the world-time service and the event server; whichever of them they leave empty is
// served by the local publishing backend, started inside this process on 127.0.0.1 and a free port
// with its database at <data-dir>/backend.sqlite3. A fresh machine thus plays offline through the
// same HTTP path a deployed build uses.

#include <filesystem>
#include <memory>
#include <string>

#include "app/game_settings.h"
#include "platform/net/http_options.h"

namespace jg {

namespace backend {
class PublishingBackend;
}

struct PublishingEndpoints {
  std::string configUrl;
  std::string timeServiceUrl;  // "/api/timezone/Etc/UTC" is appended
  std::string eventServerUrl;  // its path is "/plom/sendEvent"; "/vesk/events" is appended
  std::string attributionApiKey;
};

class PublishingServices {
 public:
  // Starts the embedded backend when needed; throws std::runtime_error when it cannot.
  PublishingServices(const PublishingSettings& settings, const std::filesystem::path& dataDir);
  PublishingServices(const PublishingServices&) = delete;
  PublishingServices& operator=(const PublishingServices&) = delete;
  ~PublishingServices();

  // The addresses of this run, for the boot scene and the event sender. Valid while an instance lives.
  static const PublishingEndpoints& Current();

  const PublishingEndpoints& Endpoints() const { return endpoints_; }
  bool EmbeddedBackendRunning() const { return backend_ != nullptr; }

 private:
  PublishingEndpoints endpoints_;
  std::unique_ptr<backend::PublishingBackend> backend_;
};

// The settings' request limits, introduced as this version of the game.
HttpOptions HttpOptionsFrom(const GameSettings& settings, const std::string& version);

}  // namespace jg
