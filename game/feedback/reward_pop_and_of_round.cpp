#include "game/feedback/reward_pop_and_of_round.h"

#include "game/flow/round_manager.h"
#include "game/player/canon_player.h"
#include "game/world/reward.h"
#include "platform/core/log.h"
#include "platform/render/sprite_renderer.h"

namespace jg {

void RewardPopAndOfRound::OnFirstFrame() {
  if (CanonPlayer* player = CanonPlayer::Instance()) {
    player->OnRewardCollected.Add(this, &RewardPopAndOfRound::OnRewardCollected);
  }
}

void RewardPopAndOfRound::OnRewardCollected(Reward& reward) {
  const SpriteRenderer* picture = reward.GetComponent<SpriteRenderer>();
  _collectedRewards.push_back({picture != nullptr ? picture->sprite : nullptr, reward.RewardAmount});
}

void RewardPopAndOfRound::ShowCollected() {
  Log::Info("ShowCollected");
  RoundManager::Instance()->EndRoundStep11();
}

}  // namespace jg
