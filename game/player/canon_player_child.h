#pragma once
// CanonPlayerChild: the player's visible body. It sorts what the body touches into enemies and
// rewards, and relays the body's animation events to the launcher and the round sequencer.

#include <string_view>

#include "game/player/player_base.h"

namespace jg {

class CanonPlayerChild : public PlayerBase {
 public:
  // A trigger is an enemy when its object's name holds this word, in any letter case.
  static bool IsEnemyName(std::string_view name);

  void OnTriggerEntered(Collider& other) override;

  // Animation events.
  void StartJelloAnimation();
  void OnRollOutEnd();
  void OnRollIntoEnd();

 private:
  void AnimateEat();
  void HitEnemy(Collider& enemy);
  void EatReward(Collider& reward);
  class CanonPlayer* Controller() const;
};

}  // namespace jg
