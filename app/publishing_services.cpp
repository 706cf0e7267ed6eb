#include "app/publishing_services.h"

#include <cmath>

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

}  // namespace

PublishingServices::PublishingServices(const Settings& settings, const std::filesystem::path& dataDir) {
  endpoints_.configUrl = settings.GetString("config_url");
  endpoints_.timeServiceUrl = WithoutTrailingSlashes(settings.GetString("time_service_url"));
  endpoints_.eventServerUrl = WithoutTrailingSlashes(settings.GetString("event_server_url"));
  endpoints_.attributionApiKey = settings.GetString("attribution_api_key");
  if (endpoints_.configUrl.empty() || endpoints_.timeServiceUrl.empty() || endpoints_.eventServerUrl.empty()) {
    backend_ = std::make_unique<backend::PublishingBackend>(
        backend::BackendOptions{.database = dataDir / "backend.sqlite3", .clock = &WorldClock::Now});
    backend_->Start();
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
