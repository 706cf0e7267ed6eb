/*
 * Works out what a reward is worth from its height, and switches its picture and first child on
 * and off as it is eaten, comes back or is reused. RewardAmount is a stored result: the collected
 * text prints whatever was calculated last, not the value at that moment.
 */
#include "game/world/reward.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "game/economy/saturating_int.h"
#include "game/feedback/value_burst_stack.h"
#include "game/world/value_burst_pool.h"
#include "platform/core/engine.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/world_text.h"

namespace jg {

int Reward::ValueAtHeight(float worldY, int multiplier) {
  // Heights far beyond the field, either way, would not fit a 32-bit count; they saturate. A height
  // that is no number at all counts as the ground.
  const double tenths = std::floor(static_cast<double>(worldY) / 10.0);
  const int h = std::max(SaturatingInt(tenths), 20);
  // At y = 457, h is 45 and 45 / 20 * 20 gives 40, or 80 with multiplier 2. The product is a long
  // long, so it cannot overflow before it saturates.
  const long long value = static_cast<long long>(multiplier) * (h / 20) * 20;
  return SaturatingInt(value);
}

void Reward::CalculateRewardValue() { RewardAmount = ValueAtHeight(Object().Position().y, _rewardMulti); }

// The doubled multiplier reaches RewardAmount only at the next calculation.
void Reward::SetIsSpecial(bool special) {
  _rewardMulti = 2;
  SetMarkerActive(true);
  _isSpecial = special;
}

void Reward::SetMarkerActive(bool active) {
  if (Object().ChildCount() > 0) {
    Object().Child(0).SetActive(active);
  }
}

void Reward::SetPictureEnabled(bool enabled) {
  if (SpriteRenderer* picture = GetComponent<SpriteRenderer>()) {
    picture->SetEnabled(enabled);
  }
}

void Reward::InitializeCollectedText() {
  if (RewardTextExplosionPrefab == nullptr) {
    return;
  }
  SceneObject& burst =
      ValueBurstPool::Of(GetEngine())
          .Show(*RewardTextExplosionPrefab, ValueBurstStack::Place(Object().Position()), kBurstSeconds);
  if (WorldText* text = burst.GetComponentInChildren<WorldText>()) {
    text->text = std::to_string(RewardAmount);
  }
}

void Reward::HandleHideReward() {
  SetPictureEnabled(false);
  SetMarkerActive(false);
  Invoke<&Reward::ShowReward>(kHiddenSeconds);
}

// A tile may overwrite the sprite, so the first one is kept for Rearm to put back.
void Reward::OnCreate() {
  if (const SpriteRenderer* picture = GetComponent<SpriteRenderer>()) {
    _templatePicture = picture->sprite;
  }
}

void Reward::Rearm() {
  // A ShowReward still pending from the earlier use would otherwise fire in the new one, and bring
  // the reward back early if it had been eaten again.
  CancelInvokes();
  _rewardMulti = 1;
  _isSpecial = false;
  SetMarkerActive(false);
  SpriteRenderer* picture = GetComponent<SpriteRenderer>();
  if (picture != nullptr) {
    picture->sprite = _templatePicture;
    picture->SetEnabled(true);
  }
  RewardAmount = 0;
}

// When this does not calculate, a rearmed reward keeps the amount 0 until OnBecameVisible.
void Reward::ValueIfStillInSight() {
  const SpriteRenderer* picture = GetComponent<SpriteRenderer>();
  if (picture != nullptr && picture->Enabled() && picture->IsVisible()) {
    CalculateRewardValue();
  }
}

void Reward::ShowReward() {
  SetPictureEnabled(true);
  SetMarkerActive(_isSpecial);
}

}  // namespace jg
