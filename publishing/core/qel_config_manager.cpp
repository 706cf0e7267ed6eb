#include "publishing/core/qel_config_manager.h"

#include "platform/core/log.h"
#include "platform/net/http_request.h"
#include "publishing/core/server_time_answer.h"

namespace jg {
namespace {

constexpr const char* kTimePath = "/api/timezone/Etc/UTC";

}  // namespace

void QelConfigManager::LoadConfig(LoadedCallback callback) {
  _loadedCallback = std::move(callback);
  StartRoutine(LoadConfigAsync([this] { LoadMultiple(); }));
  StartRoutine(LoadServerUTCAsync([this] { LoadMultiple(); }));
  StartRoutine(UpdateGameEpoch());
}

Routine QelConfigManager::LoadConfigAsync(std::function<void()> callback) {
  std::shared_ptr<HttpRequest> request = HttpRequest::Get(JsonConfUrl);
  co_await request->Completion();
  if (request->Failed()) {
    _loadError = "Network error for remote config";
    Log::Error(_loadError);
    callback();
  } else {
    // The status is not examined: an error page is a body that does not parse.
    Result<QelConfigJson> parsed = JsonMapper::FromJson<QelConfigJson>(request->Body());
    if (parsed.Ok()) {
      _appConf = std::make_shared<QelConfigJson>(*std::move(parsed));
    } else {
      _loadError = "Error parsing conf json " + parsed.Error();
      Log::Error(_loadError);
    }
    callback();
  }
  request.reset();
}

Routine QelConfigManager::LoadServerUTCAsync(std::function<void()> callback) {
  std::shared_ptr<HttpRequest> request = HttpRequest::Get(TimeServiceUrl + kTimePath);
  co_await request->Completion();
  if (request->Failed()) {
    _unixTime = -1;
    Log::Error("Network error for worldtimeapi");
    callback();
  } else {
    TakeTimeAnswer(ServerTimeAnswer::Read(request->Status(), request->Body()));
    callback();
  }
  request.reset();
}

// A refused answer counts as a failed request. The refresh asks every 20 seconds, so a service that
// keeps answering badly is reported once, and again only after it has given a good answer.
void QelConfigManager::TakeTimeAnswer(const Result<std::int64_t>& answer) {
  if (answer.Ok()) {
    _unixTime = *answer;
    _timeAnswerRefused = false;
    return;
  }
  _unixTime = -1;
  if (!_timeAnswerRefused) {
    Log::Error(answer.Error());
    _timeAnswerRefused = true;
  }
}

void QelConfigManager::LoadMultiple() {
  ++_counter;
  if (_counter != 2 || !_loadedCallback) {
    return;
  }
  if (_appConf) {
    _appConf->ServerEpochUTC = _unixTime;
  }
  // Cleared before the call, so a callback that asks again cannot be called twice.
  LoadedCallback loaded = std::move(_loadedCallback);
  _loadedCallback = nullptr;
  _counter = kJoined;
  loaded(_appConf);
}

Routine QelConfigManager::UpdateGameEpoch() {
  co_await Seconds{kRefreshSeconds};
  co_await LoadServerUTCAsync([this] { OnEpochRefreshed(); });
}

void QelConfigManager::OnEpochRefreshed() {
  if (_unixTime > 0 && _appConf) {
    _appConf->ServerEpochUTC = _unixTime;
  }
  StartRoutine(UpdateGameEpoch());
}

}  // namespace jg
