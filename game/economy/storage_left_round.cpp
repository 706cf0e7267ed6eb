/*
 * Counts down the round's free slots and turns the count into a mask inset. Until the first
 * reward, Refresh copies the stat; from then on OnRewardCollected owns the count and ends the
 * round once no slot is left. ResetStorageLeftProperties hands control back to Refresh.
 */
#include "game/economy/storage_left_round.h"

#include <algorithm>
#include <limits>
#include <string>

#include "game/economy/saturating_int.h"
#include "game/economy/specs/upgradeable_base.h"
#include "game/flow/round_manager.h"
#include "game/player/canon_player.h"
#include "platform/core/log.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"

namespace jg {

void StorageLeftRound::OnFirstFrame() {
  // The base call must come first: it fills Player and _storageSpec, which the lines below read.
  StorageTextScript::OnFirstFrame();
  _canonPlayer = Player ? dynamic_cast<CanonPlayer*>(Player.Get()) : nullptr;
  _storageCapacity = RoundedCapacity();
  if (_canonPlayer) {
    _canonPlayer->OnRewardCollected.Add(this, &StorageLeftRound::OnRewardCollected);
  }
  SetTopInset(BarHeight());
}

void StorageLeftRound::OnDestroyed() {
  if (_canonPlayer) {
    _canonPlayer->OnRewardCollected.Remove(this, &StorageLeftRound::OnRewardCollected);
  }
}

// While no reward has been counted the meter follows the stat, so an upgrade shows at once.
void StorageLeftRound::Refresh() {
  if (_firstRewardCollected) {
    return;
  }
  StorageTextScript::Refresh();
  _storageCapacity = _currentStorageValue;
}

void StorageLeftRound::OnRewardCollected(Reward&) {
  Log::Info("OnRewardCollected");
  _firstRewardCollected = true;
  // Holds the count at the lowest int, where subtracting one more would overflow.
  _storageCapacity = _storageCapacity == std::numeric_limits<int>::min() ? _storageCapacity : _storageCapacity - 1;
  SetText(std::to_string(_storageCapacity));
  SetTopInset(TopInsetFor(_storageCapacity));
  if (_storageCapacity <= 0) {
    RoundManager::Instance()->RoundEnd();
  }
}

void StorageLeftRound::ResetStorageLeftProperties() {
  _firstRewardCollected = false;
  SetTopInset(BarHeight());
  _storageCapacity = RoundedCapacity();
  // Written directly because ShowIfChanged would skip the text when the stat still equals the last
  // value it showed.
  SetText(std::to_string(_storageCapacity));
}

// With capacity 5 and 3 slots left, used is 0.4 and the inset is 0.6 of the bar; a capacity of 0
// counts as fully used.
float StorageLeftRound::TopInsetFor(int slotsLeft) const {
  const float capacity = _storageSpec != nullptr ? _storageSpec->SpecValue() : 0.0f;
  const float used = capacity > 0.0f ? (capacity - static_cast<float>(slotsLeft)) / capacity : 1.0f;
  return BarHeight() * (1.0f - std::clamp(used, 0.0f, 1.0f));
}

int StorageLeftRound::RoundedCapacity() const {
  return _storageSpec != nullptr ? RoundHalfToEvenToInt(_storageSpec->SpecValue()) : 0;
}

float StorageLeftRound::BarHeight() const {
  if (!progressTransform) {
    return 0.0f;
  }
  const LayoutFrame frame = progressTransform->Frame();
  const float pixelsPerUnit = frame.PixelsPerUnit().y;
  // Dividing by the scale turns the frame height into reference units; without a positive scale,
  // sizeDelta.y stands in.
  return pixelsPerUnit > 0.0f ? frame.rect.height / pixelsPerUnit : progressTransform->sizeDelta.y;
}

void StorageLeftRound::SetTopInset(float top) {
  if (FillMask) {
    FillMask->SetPadding(0.0f, 0.0f, 0.0f, top);
  }
}

}  // namespace jg
