#pragma once
// SteeringTarget: where the autoplay bot steers the gliding jelly: toward the nearest reward below it,
// and sideways out of the way of an enemy that lies on that line.

#include <optional>
#include <vector>

#include "platform/core/vector.h"

namespace jg {

struct SteeringChoice {
  float x = 0.0f;
  std::optional<Vector2> reward;  // the reward aimed at, if any
  bool dodging = false;           // an enemy pushed the aim aside
};

class SteeringTarget {
 public:
  // How far below the jelly rewards count, and how near an enemy must be to be dodged.
  static constexpr float kLookBelow = 6.0f;
  static constexpr float kLookAbove = 0.3f;
  static constexpr float kEnemyLookBelow = 3.0f;
  static constexpr float kEnemyClearance = 0.9f;
  static constexpr float kDodge = 1.3f;
  // Sideways distance weighs this much against depth: a reward straight below beats one far aside.
  static constexpr float kSidewaysWeight = 0.6f;

  SteeringTarget() = delete;

  static SteeringChoice Choose(Vector2 player, const std::vector<Vector2>& rewards, const std::vector<Vector2>& enemies,
                               float halfFieldWidth);

 private:
  static std::optional<Vector2> NearestReward(Vector2 player, const std::vector<Vector2>& rewards);
};

}  // namespace jg
