#include "game/screens/offline_measure.h"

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
  // A first start was never away. Its default must not go through the float either: rounded to the
  // float's 128 s steps, the current time could lie minutes in the past and make a new player a
  // returning one.
  const bool firstStart = !PlayerPrefs::HasKey(LastPlayedEpochKey);
  _lastRegisteredEpoch =
      firstStart ? serverEpoch : OfflineGift::StoredSeconds(PlayerPrefs::GetFloat(LastPlayedEpochKey, 0.0f));
  _minsPassed = OfflineGift::MinutesPassed(serverEpoch, _lastRegisteredEpoch);
  const int gift = OfflineGift::Amount(OfflineSpec->GetSpecIntValue(), _minsPassed);
  Log::Info("OfflineMeasure _configJson.ServerEpochUTC " + ToText(serverEpoch) + " _lastRegisteredEpoch " +
            ToText(_lastRegisteredEpoch));
  Log::Info("minsPassed " + ToText(_minsPassed) + " player.PlayerStatsObj.Offline/100) " + ToText(gift));
  StoreEpoch(serverEpoch);
  OnOfflineGift.Invoke(gift);
}

void OfflineMeasure::OnFrame() {
  if (!_configJson) {
    return;
  }
  const std::int64_t serverEpoch = _configJson->ServerEpochUTC;
  if (serverEpoch - _lastRegisteredEpoch > 10) {
    StoreEpoch(serverEpoch);
  }
}

void OfflineMeasure::StoreEpoch(std::int64_t serverEpoch) {
  _lastRegisteredEpoch = serverEpoch;
  PlayerPrefs::SetFloat(LastPlayedEpochKey, static_cast<float>(serverEpoch));
}

}  // namespace jg
