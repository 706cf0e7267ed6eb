/*
 * Works out the x to steer to: that of the reward with the lowest score, or the jelly's own x when
 * none is in range, moved aside for an enemy close to it and kept inside the field.
 */
#include "app/autoplay/steering_target.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace jg {

std::optional<Vector2> SteeringTarget::NearestReward(Vector2 player, const std::vector<Vector2>& rewards) {
  std::optional<Vector2> best;
  float bestScore = std::numeric_limits<float>::max();
  for (const Vector2& reward : rewards) {
    const float depth = player.y - reward.y;
    if (depth > kLookBelow || depth < -kLookAbove) {
      continue;
    }
    // The lowest score wins: 4 below and 1 aside gives 4.6, which beats 2 below and 5 aside at
    // 5.0. A reward slightly above counts as depth 0.
    const float score = std::max(depth, 0.0f) + kSidewaysWeight * std::abs(reward.x - player.x);
    if (score < bestScore) {
      bestScore = score;
      best = reward;
    }
  }
  return best;
}

SteeringChoice SteeringTarget::Choose(Vector2 player, const std::vector<Vector2>& rewards,
                                      const std::vector<Vector2>& enemies, float halfFieldWidth) {
  SteeringChoice choice;
  choice.reward = NearestReward(player, rewards);
  choice.x = choice.reward ? choice.reward->x : player.x;
  for (const Vector2& enemy : enemies) {
    const float depth = player.y - enemy.y;
    if (depth > kEnemyLookBelow || depth < -kLookAbove || std::abs(enemy.x - choice.x) >= kEnemyClearance) {
      continue;
    }
    // Pass on the side the jelly is already on, so the dodge does not cross the enemy.
    const float side = player.x >= enemy.x ? 1.0f : -1.0f;
    // With the jelly at 0.5 and the enemy at 1.0, the aim becomes -0.3.
    choice.x = enemy.x + side * kDodge;
    choice.dodging = true;
    break;
  }
  // std::clamp needs low <= high, so halfFieldWidth must not be negative.
  choice.x = std::clamp(choice.x, -halfFieldWidth, halfFieldWidth);
  return choice;
}

}  // namespace jg
