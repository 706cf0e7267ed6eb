#include "app/publishing_services.h"

#include <cmath>
#include <stdexcept>
#include <system_error>

#include "app/settings.h"
#include "platform/core/log.h"
#include "platform/core/world_clock.h"
#include "publishing/core/api_req_handler.h"
#include "tools/backend/publishing_backend.h"

namespace jg {
namespace {

PublishingEndpoints* current = nullptr;

PublishingEndpoints EmptyEndpoints() { return {}; }

// A path is appended to these two; "http://host/" would otherwise give "http://host//api/...".
std::string WithoutTrailingSlashes(std::string base) {
  while (!base.empty() && base.back() == '/') {
    base.pop_back();
  }
  return base;
}

// The backend keeps its events in the data folder; a folder the game may only read still plays its
// save, so the backend then keeps them in memory for the session instead of taking the game down.
std::unique_ptr<backend::PublishingBackend> StartLocalBackend(const std::filesystem::path& dataDir) {
  const std::filesystem::path database = dataDir / "backend.sqlite3";
  std::unique_ptr<backend::PublishingBackend> local;
  try {
    // SQLite would wait for ever on a FIFO put in its place.
    std::error_code ignored;
    const std::filesystem::file_status status = std::filesystem::status(database, ignored);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
      throw std::runtime_error(database.string() + " is not a regular file");
    }
    local = std::make_unique<backend::PublishingBackend>(
        backend::BackendOptions{.database = database, .clock = &WorldClock::Now});
  } catch (const std::exception& error) {
    Log::Warning("The local publishing backend keeps its events in memory for this session: " +
                 std::string(error.what()));
    local = std::make_unique<backend::PublishingBackend>(backend::BackendOptions{.database = ":memory:", .clock = &WorldClock::Now});
  }
  local->Start();
  return local;
}

}  // namespace

PublishingServices::PublishingServices(const Settings& settings, const std::filesystem::path& dataDir) {
  endpoints_.configUrl = settings.GetString("config_url");
  endpoints_.timeServiceUrl = WithoutTrailingSlashes(settings.GetString("time_service_url"));
  endpoints_.eventServerUrl = WithoutTrailingSlashes(settings.GetString("event_server_url"));
  endpoints_.attributionApiKey = settings.GetString("attribution_api_key");
  if (endpoints_.configUrl.empty() || endpoints_.timeServiceUrl.empty() || endpoints_.eventServerUrl.empty()) {
    backend_ = StartLocalBackend(dataDir);
    const std::string base = backend_->BaseUrl();
    if (endpoints_.configUrl.empty()) endpoints_.configUrl = base + backend::kConfigPath;
    if (endpoints_.timeServiceUrl.empty()) endpoints_.timeServiceUrl = base;
    if (endpoints_.eventServerUrl.empty()) endpoints_.eventServerUrl = base + backend::kEventServerPath;
    Log::Info("Publishing backend at " + base + "/");
  }
  ApiReqHandler::SetEventServerUrl(endpoints_.eventServerUrl);
  current = &endpoints_;
}

PublishingServices::~PublishingServices() {
  if (current == &endpoints_) {
    current = nullptr;
    ApiReqHandler::SetEventServerUrl("");
  }
}

const PublishingEndpoints& PublishingServices::Current() {
  static const PublishingEndpoints none = EmptyEndpoints();
  return current != nullptr ? *current : none;
}

HttpOptions HttpOptionsFrom(const Settings& settings, const std::string& version) {
  const nlohmann::json& section = settings.Get("http");
  HttpOptions options;
  options.connectTimeoutSeconds = section.value("connect_timeout_s", options.connectTimeoutSeconds);
  options.timeoutSeconds = section.value("timeout_s", options.timeoutSeconds);
  const double maxBody = section.value("max_body_bytes", static_cast<double>(options.maxBodyBytes));
  options.maxBodyBytes = static_cast<std::size_t>(std::floor(maxBody));
  options.userAgent = "jellyglide/" + version;
  return options;
}

AdvertisingIdAnswer AdvertisingIdFrom(const Settings& settings) {
  const nlohmann::json& section = settings.Get("advertising_id");
  AdvertisingIdAnswer answer;
  answer.id = section.value("id", std::string());
  answer.trackingEnabled = section.value("tracking_enabled", false);
  answer.error = section.value("error", std::string());
  answer.latencySeconds = section.value("latency_s", 0.0);
  return answer;
}

}  // namespace jg
