#pragma once
// OfflineMeasure: the time the game was closed, measured with the server's clock. While the game runs
// the server time goes to the store under "LAST_PLAYED_EPOCH" whenever it has moved on by more than
// 10 seconds; on the game scene's first frame the whole minutes since the stored time, times the
// OFFLINE stat, are handed to the offline panel through OnOfflineGift, once.
//
// The stored value is a 32-bit float, as saves already on players' devices hold it.

#include <cstdint>
#include <memory>
#include <string>

#include "game/economy/usefull_tk_base.h"
#include "platform/core/scene_event.h"

namespace jg {

class UpgradeableSpecBase;
struct QelConfigJson;

class OfflineMeasure : public UsefullTKBase {
 public:
  const std::string LastPlayedEpochKey = "LAST_PLAYED_EPOCH";
  // Bound in the scene to the offline panel.
  SceneEvent<int> OnOfflineGift;
  UpgradeableSpecBase* OfflineSpec = nullptr;  // owned by the player's property set

  void OnFirstFrame() override;
  void OnFrame() override;

  std::int64_t LastRegisteredEpoch() const { return _lastRegisteredEpoch; }
  // Whole minutes away found on the first frame; 0 without a server time.
  int MinutesPassed() const { return _minsPassed; }

 private:
  std::int64_t ReadLastPlayed(std::int64_t serverEpoch) const;
  void StoreEpoch(std::int64_t serverEpoch);

  std::int64_t _lastRegisteredEpoch = 0;
  int _minsPassed = 0;
  std::shared_ptr<QelConfigJson> _configJson;
};

}  // namespace jg
