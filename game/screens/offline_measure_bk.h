#pragma once
// OfflineMeasureBK: the earlier way of measuring time away, kept for a configuration that carries the
// server time as a date-time (ServerTime). The stored time is a whole number of seconds under
// "LAST_PLAYED_EPOCH"; while the game runs it is carried forward with the device clock, not the
// server's. The game scene uses OfflineMeasure.

#include <memory>
#include <string>

#include "game/economy/usefull_tk_base.h"
#include "platform/core/scene_event.h"

namespace jg {

class UpgradeableSpecBase;
struct QelConfigJson;

class OfflineMeasureBK : public UsefullTKBase {
 public:
  const std::string LastPlayedEpochKey = "LAST_PLAYED_EPOCH";
  SceneEvent<int> OnOfflineGift;
  UpgradeableSpecBase* OfflineSpec = nullptr;  // owned by the player's property set

  void OnFirstFrame() override;
  void OnFrame() override;

  int StoredEpoch() const { return _storedEpoch; }

 private:
  int _storedEpoch = 0;
  int _deviceReference = 0;  // device time of the last carry-forward
  bool _measuring = false;
};

}  // namespace jg
