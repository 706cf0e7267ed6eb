/*
 * Pays once, on the first frame, for the time between the stored epoch and the server time, then
 * moves the stored epoch forward while the game runs. OnFirstFrame sets the pair that OnFrame
 * works from: the epoch last written and the device time that goes with it. If the configuration
 * or the stat is missing, _measuring stays false and OnFrame does nothing.
 */
#include "game/screens/offline_measure_bk.h"

#include <limits>

#include "game/economy/player_props_base.h"
#include "game/economy/saturating_int.h"
#include "game/economy/specs/upgradeable_base.h"
#include "game/screens/epoch.h"
#include "game/screens/offline_gift.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/number_text.h"
#include "platform/core/player_prefs.h"
#include "publishing/core/qel_config_json.h"
#include "publishing/core/qel_manager.h"

namespace jg {
void OfflineMeasureBK::OnFirstFrame() {
  InitComps();
  SceneObject* root = GetEngine().Find(QelManager::kObjectName);
  const QelManager* manager = root != nullptr ? root->GetComponent<QelManager>() : nullptr;
  OfflineSpec = _props->GetSpecFieldByName("OFFLINE");
  if (manager == nullptr || !manager->AppConf || OfflineSpec == nullptr) {
    Log::Error("OfflineMeasureBK: no configuration or no OFFLINE stat; nothing is paid");
    OnOfflineGift.Invoke(0);
    return;
  }
  const int serverTime = Epoch::Specific(manager->AppConf->ServerTime);
  // With no stored value the server time is its own default, so a first start counts 0 minutes and
  // gets a gift of 0.
  const int stored = PlayerPrefs::GetInt(LastPlayedEpochKey, serverTime);
  const int minutes = OfflineGift::MinutesPassed(serverTime, stored);
  const int gift = OfflineGift::Amount(OfflineSpec->GetSpecIntValue(), minutes);
  Log::Info("minsPassed " + ToText(minutes) + " player.PlayerStatsObj.Offline/100) " + ToText(gift));
  _storedEpoch = serverTime;
  PlayerPrefs::SetInt(LastPlayedEpochKey, _storedEpoch);
  _deviceReference = Epoch::Current();
  _measuring = true;
  OnOfflineGift.Invoke(gift);
}

void OfflineMeasureBK::OnFrame() {
  if (!_measuring) {
    return;
  }
  const int now = Epoch::Current();
  // A difference of exactly 10 still waits; this keeps the store from being written on every
  // frame.
  if (now - _deviceReference <= 10) {
    return;
  }
  _storedEpoch = SaturatingSum(_storedEpoch, Epoch::SecondsElapsed(_deviceReference));
  PlayerPrefs::SetInt(LastPlayedEpochKey, _storedEpoch);
  _deviceReference = now;
}

}  // namespace jg
