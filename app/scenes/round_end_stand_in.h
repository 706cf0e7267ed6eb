#pragma once
// Stand-ins for the round-end screens until the real payout and revive panels are in the scene. They
// keep every round moving: the payout stand-in pays the whole take into the balance and closes at
// once, which reopens the shop; the revive stand-in declines at once, which ends the round.
//
// Replacing them is deleting this file pair and its one call in the scene builder.

#include "platform/core/component.h"

namespace jg {

struct GameSceneUi;

class PayoutStandIn final : public Component {
 public:
  void OnEnabled() override;
  void OnFrame() override;
  void OnDisabled() override;
};

class ReviveStandIn final : public Component {
 public:
  void OnFrame() override;
};

// Puts the stand-ins on the scene's (inactive) end-of-round and revive panels.
void AddRoundEndStandIns(const GameSceneUi& ui);

}  // namespace jg
