#include "game/world/reward.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "game/world/value_burst_pool.h"
#include "platform/core/engine.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/world_text.h"

namespace jg {

int Reward::ValueAtHeight(float worldY, int multiplier) {
  // Heights far beyond the field, either way, would not fit a 32-bit count; they saturate. A height
  // that is no number at all counts as the ground.
  const double tenths = std::floor(static_cast<double>(worldY) / 10.0);
  const double clamped = std::isnan(tenths) ? 0.0
                                            : std::clamp(tenths, static_cast<double>(std::numeric_limits<int>::min()),
                                                         static_cast<double>(std::numeric_limits<int>::max()));
  const int h = std::max(static_cast<int>(clamped), 20);
  const long long value = static_cast<long long>(multiplier) * (h / 20) * 20;
  return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void Reward::CalculateRewardValue() { RewardAmount = ValueAtHeight(Object().Position().y, _rewardMulti); }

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
      ValueBurstPool::Of(GetEngine()).Show(*RewardTextExplosionPrefab, Object().Position(), kBurstSeconds);
  if (WorldText* text = burst.GetComponentInChildren<WorldText>()) {
    text->text = std::to_string(RewardAmount);
  }
}

void Reward::HandleHideReward() {
  SetPictureEnabled(false);
  SetMarkerActive(false);
  Invoke(&Reward::ShowReward, kHiddenSeconds);
}

void Reward::ShowReward() {
  SetPictureEnabled(true);
  SetMarkerActive(_isSpecial);
}

}  // namespace jg
