/*
 * Listens to the player's reward event and stores a picture and an amount for each reward.
 * ShowCollected moves the round on at once and leaves the record untouched, while the coroutine
 * drains it from the back, one pop-up per entry, and then makes the same call to the round
 * manager.
 */
#include "game/feedback/reward_pop_and_of_round.h"

#include <string>

#include "game/feedback/reward_pop.h"
#include "game/flow/round_manager.h"
#include "game/player/canon_player.h"
#include "game/world/reward.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/sprite_renderer.h"

namespace jg {

// Room for many rounds of rewards up front, so that eating one does not reach for the heap.
constexpr std::size_t kRewardsReserved = 4096;

void RewardPopAndOfRound::OnCreate() {
  ClaimInstance(*this);
  _collectedRewards.reserve(kRewardsReserved);
}

void RewardPopAndOfRound::OnFirstFrame() {
  if (CanonPlayer* player = CanonPlayer::Instance()) {
    player->OnRewardCollected.Add(this, &RewardPopAndOfRound::OnRewardCollected);
  }
}

void RewardPopAndOfRound::OnRewardCollected(Reward& reward) {
  const SpriteRenderer* picture = reward.GetComponent<SpriteRenderer>();
  // The entry shares ownership of the sprite and copies the amount, so it stays usable after the
  // reward object is gone.
  _collectedRewards.push_back({picture != nullptr ? picture->sprite : nullptr, reward.RewardAmount});
}

void RewardPopAndOfRound::ShowCollected() {
  Log::Info("ShowCollected");
  RoundManager::Instance()->EndRoundStep11();
}

Routine RewardPopAndOfRound::ShowCollectedCoroutine() {
  while (!_collectedRewards.empty()) {
    // Copied before pop_back, which would leave a reference to the last element dangling.
    const RewardData entry = _collectedRewards.back();
    _collectedRewards.pop_back();
    ShowPop(entry);
    // The wait follows the last pop-up too: three rewards show at about 0, 0.5 and 1 second, and
    // the round continues at about 1.5.
    co_await Seconds{kPopIntervalSeconds};
  }
  if (RoundManager* rounds = RoundManager::Instance()) {
    rounds->EndRoundStep11();
  }
}

void RewardPopAndOfRound::ShowPop(const RewardData& entry) {
  if (RewardPopPrefab == nullptr) {
    return;
  }
  SceneObject& pop = GetEngine().Instantiate(*RewardPopPrefab, {});
  if (SpriteRenderer* picture = pop.GetComponent<SpriteRenderer>()) {
    picture->sprite = entry.Sprite;
  }
  if (RewardPop* text = pop.GetComponent<RewardPop>()) {
    // ShowText creates the label that SetText then fills, so this order matters.
    text->ShowText();
    text->SetText(std::to_string(entry.Amount));
  }
}

}  // namespace jg
