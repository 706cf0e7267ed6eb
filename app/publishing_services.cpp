#include "app/publishing_services.h"

#include <stdexcept>
#include <system_error>

#include "platform/core/application_context.h"
#include "platform/core/log.h"
#include "platform/core/world_clock.h"
#include "publishing/core/api_req_handler.h"
#include "tools/backend/publishing_backend.h"

namespace jg {
namespace {

// The endpoints of the services that are running in this application context.
struct RunningServices {
  const PublishingEndpoints* endpoints = nullptr;
};

const PublishingEndpoints*& Running() { return ApplicationContext::State<RunningServices>().endpoints; }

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
    local = std::make_unique<backend::PublishingBackend>(
        backend::BackendOptions{.database = ":memory:", .clock = &WorldClock::Now});
  }
  local->Start();
  return local;
}

}  // namespace

PublishingServices::PublishingServices(const PublishingSettings& settings, const std::filesystem::path& dataDir) {
  endpoints_.configUrl = settings.configUrl;
  endpoints_.timeServiceUrl = WithoutTrailingSlashes(settings.timeServiceUrl);
  endpoints_.eventServerUrl = WithoutTrailingSlashes(settings.eventServerUrl);
  endpoints_.attributionApiKey = settings.attributionApiKey;
  if (endpoints_.configUrl.empty() || endpoints_.timeServiceUrl.empty() || endpoints_.eventServerUrl.empty()) {
    backend_ = StartLocalBackend(dataDir);
    const std::string base = backend_->BaseUrl();
    if (endpoints_.configUrl.empty()) endpoints_.configUrl = base + backend::kConfigPath;
    if (endpoints_.timeServiceUrl.empty()) endpoints_.timeServiceUrl = base;
    if (endpoints_.eventServerUrl.empty()) endpoints_.eventServerUrl = base + backend::kEventServerPath;
    Log::Info("Publishing backend at " + base + "/");
  }
  ApiReqHandler::SetEventServerUrl(endpoints_.eventServerUrl);
  Running() = &endpoints_;
}

PublishingServices::~PublishingServices() {
  if (Running() == &endpoints_) {
    Running() = nullptr;
    ApiReqHandler::SetEventServerUrl("");
  }
}

const PublishingEndpoints& PublishingServices::Current() {
  static const PublishingEndpoints none;
  const PublishingEndpoints* running = Running();
  return running != nullptr ? *running : none;
}

HttpOptions HttpOptionsFrom(const GameSettings& settings, const std::string& version) {
  HttpOptions options = settings.http;
  options.userAgent = "jellyglide/" + version;
  return options;
}

}  // namespace jg
