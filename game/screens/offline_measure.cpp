#include "game/screens/offline_measure.h"

#include <cmath>
#include <limits>

#include "game/economy/player_props_base.h"
#include "game/economy/specs/upgradeable_base.h"
#include "game/screens/offline_gift.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/number_text.h"
#include "platform/core/player_prefs.h"
#include "publishing/core/qel_config_json.h"
#include "publishing/core/qel_manager.h"

namespace jg {

void OfflineMeasure::OnFirstFrame() {
  InitComps();
  SceneObject* root = GetEngine().Find(QelManager::kObjectName);
  const QelManager* manager = root != nullptr ? root->GetComponent<QelManager>() : nullptr;
  _configJson = manager != nullptr ? manager->AppConf : nullptr;
  OfflineSpec = _props->GetSpecFieldByName("OFFLINE");
  if (!_configJson || OfflineSpec == nullptr) {
    // Without the publishing root or the stat there is no way to measure; the round must still be
    // able to start, so the panel hears of a gift of 0.
    Log::Error("OfflineMeasure: no configuration or no OFFLINE stat; nothing is paid");
    OnOfflineGift.Invoke(0);
    return;
  }
  const std::int64_t serverEpoch = _configJson->ServerEpochUTC;
  if (serverEpoch < 0) {
    OnOfflineGift.Invoke(0);  // no server time yet: nothing read, nothing written
    return;
  }
  _lastRegisteredEpoch = ReadLastPlayed(serverEpoch);
  _minsPassed = OfflineGift::MinutesPassed(serverEpoch, _lastRegisteredEpoch);
  const int gift = OfflineGift::Amount(OfflineSpec->GetSpecIntValue(), _minsPassed);
  Log::Info("OfflineMeasure _configJson.ServerEpochUTC " + ToText(serverEpoch) + " _lastRegisteredEpoch " +
            ToText(_lastRegisteredEpoch));
  Log::Info("minsPassed " + ToText(_minsPassed) + " player.PlayerStatsObj.Offline/100) " + ToText(gift));
  StoreEpoch(serverEpoch);
  OnOfflineGift.Invoke(gift);
}

// The stored time in whole seconds, or the server time itself (a first start) when the key is missing
// or holds no time at all: 0, a negative number or a non-finite one would otherwise count decades of
// absence. A first start was never away, so its time must not go through the float either: rounded
// to the float's 128 s steps, the current time could lie minutes in the past and make a new player a
// returning one.
std::int64_t OfflineMeasure::ReadLastPlayed(std::int64_t serverEpoch) const {
  const std::int64_t asFirstStart = serverEpoch;
  if (!PlayerPrefs::HasKey(LastPlayedEpochKey)) {
    return asFirstStart;
  }
  const float stored = PlayerPrefs::GetFloat(LastPlayedEpochKey, std::numeric_limits<float>::quiet_NaN());
  const std::int64_t seconds = OfflineGift::StoredSeconds(stored);
  if (std::isfinite(stored) && seconds > 0) {
    return seconds;
  }
  // A row the store cannot read as a finite float it has already warned about.
  if (std::isfinite(stored)) {
    Log::Warning(LastPlayedEpochKey + " holds " + ToText(stored) + ", which is no time; read as a first start");
  }
  return asFirstStart;
}

void OfflineMeasure::OnFrame() {
  if (!_configJson) {
    return;
  }
  const std::int64_t serverEpoch = _configJson->ServerEpochUTC;
  // A stored time ahead of the server's would hold back every gift until the clock caught up with it.
  const bool behindTheStore = serverEpoch > 0 && serverEpoch < _lastRegisteredEpoch;
  if (serverEpoch - _lastRegisteredEpoch > 10 || behindTheStore) {
    StoreEpoch(serverEpoch);
  }
}

void OfflineMeasure::StoreEpoch(std::int64_t serverEpoch) {
  _lastRegisteredEpoch = serverEpoch;
  PlayerPrefs::SetFloat(LastPlayedEpochKey, static_cast<float>(serverEpoch));
}

}  // namespace jg
