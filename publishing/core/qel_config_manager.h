#pragma once
// QelConfigManager: fetches the remote configuration and the server time side by side, joins them
// into one record handed to the caller once, and then refreshes the record's server time every
// 20 seconds of game time for as long as it lives (the whole run: it sits on "QelManager").

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/result.h"
#include "platform/core/routine.h"
#include "publishing/core/qel_config_json.h"

namespace jg {

class QelConfigManager : public Component {
 public:
  // The configuration, or nullptr when none could be loaded.
  using LoadedCallback = std::function<void(std::shared_ptr<QelConfigJson>)>;

  static constexpr float kRefreshSeconds = 20.0f;
  static constexpr std::int32_t kJoined = 10000;

  std::string JsonConfUrl;     // set in the scene
  std::string TimeServiceUrl;  // the world-time service's base address, from the settings

  // Starts both requests and the refresh loop; the callback runs once, when both have answered.
  void LoadConfig(LoadedCallback callback);

  Routine LoadConfigAsync(std::function<void()> callback);
  Routine LoadServerUTCAsync(std::function<void()> callback);
  Routine UpdateGameEpoch();
  void LoadMultiple();

  // For readers and tests.
  const std::shared_ptr<QelConfigJson>& AppConf() const { return _appConf; }
  std::int64_t UnixTime() const { return _unixTime; }
  std::int32_t Counter() const { return _counter; }
  // Why the configuration did not load, as the error line put it; empty while nothing went wrong.
  const std::string& LoadError() const { return _loadError; }

 private:
  void OnEpochRefreshed();
  void TakeTimeAnswer(const Result<std::int64_t>& answer);

  std::shared_ptr<QelConfigJson> _appConf;
  std::int32_t _counter = 0;
  LoadedCallback _loadedCallback;
  std::int64_t _unixTime = -1;      // -1 after a failed request or a refused answer
  bool _timeAnswerRefused = false;  // the refusal has been logged; quiet until a good answer
  std::string _loadError;
};

}  // namespace jg
