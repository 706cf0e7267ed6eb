#pragma once
// StorageLeftRound: the round's storage meter. Every collected reward uses one slot whatever its
// value; the bar fills as slots go, and the last slot ends the round.

#include "game/economy/storage_text_script.h"

namespace jg {

class CanonPlayer;
class RectMask;
class RectTransform;
class Reward;

class StorageLeftRound : public StorageTextScript {
 public:
  Ref<RectMask> FillMask;                // set in the scene; only its top inset moves
  Ref<RectTransform> progressTransform;  // set in the scene; its height is the full bar

  void OnFirstFrame() override;
  void OnDestroyed() override;

  void ResetStorageLeftProperties();
  int StorageCapacity() const { return _storageCapacity; }
  // The top inset that shows this much of the bar, in reference units.
  float TopInsetFor(int slotsLeft) const;

 protected:
  void Refresh() override;

 private:
  void OnRewardCollected(Reward& reward);
  void SetTopInset(float top);
  int RoundedCapacity() const;
  float BarHeight() const;

  Ref<CanonPlayer> _canonPlayer;
  bool _firstRewardCollected = false;
  int _storageCapacity = 0;
};

}  // namespace jg
