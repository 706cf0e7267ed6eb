/*
 * Walks the end of a round through without player input. Opening the payout panel credits the
 * round's take to the player, the next frame hides the panel, and hiding it hands control back to
 * RoundManager. The revive panel takes a single frame: it hides itself, then ends the round.
 */
#include "app/scenes/round_end_stand_in.h"

#include "app/scenes/game_scene_ui.h"
#include "game/flow/round_manager.h"
#include "game/player/canon_player.h"
#include "platform/core/log.h"
#include "platform/core/number_text.h"

namespace jg {

void PayoutStandIn::OnEnabled() {
  const RoundManager* rounds = RoundManager::Instance();
  CanonPlayer* player = CanonPlayer::Instance();
  // Without a manager, a player or its Props nothing is credited, yet the panel still closes on
  // its next frame.
  if (rounds == nullptr || player == nullptr || !player->Props) {
    return;
  }
  const int take = rounds->TotalRoundRewardCollected();
  player->Props->AddToBalance(static_cast<float>(take));
  Log::Info("PayoutStandIn paid " + ToText(take));
}

// Closed in the frame after opening, outside the activation that opened it.
void PayoutStandIn::OnFrame() { Object().SetActive(false); }

void PayoutStandIn::OnDisabled() {
  if (RoundManager* rounds = RoundManager::Instance()) {
    rounds->EndRoundReOpenUI();
  }
}

void ReviveStandIn::OnFrame() {
  // Hidden first, so the panel is already inactive when RoundEnd runs.
  Object().SetActive(false);
  Log::Info("ReviveStandIn declined");
  if (RoundManager* rounds = RoundManager::Instance()) {
    rounds->RoundEnd();
  }
}

void AddRoundEndStandIns(const GameSceneUi& ui) {
  if (ui.endOfRoundPanel != nullptr) {
    ui.endOfRoundPanel->AddComponent<PayoutStandIn>();
  }
  if (ui.revivePanel != nullptr) {
    ui.revivePanel->AddComponent<ReviveStandIn>();
  }
}

}  // namespace jg
