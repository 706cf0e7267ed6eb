/*
 * Checks where autoplay steers and how it draws its random choices, with no engine or scene
 * running. The steering half feeds plain positions to one static function, so each table row
 * stands alone. The choice half builds rule objects from fixed seeds, which makes its draws repeat
 * from run to run.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/autoplay/autoplay_rules.h"
#include "app/autoplay/steering_target.h"

namespace jg {
namespace {

constexpr float kHalfWidth = 2.8f;

TEST(SteeringTargetTest, AimsAtTheNearestRewardBelowAndDodgesEnemiesOnTheWay) {
  const struct {
    const char* name;
    Vector2 player;
    std::vector<Vector2> rewards;
    std::vector<Vector2> enemies;
    float x;
    bool dodging;
  } cases[] = {
      {"nothing around: hold the line", {0.7f, 100.0f}, {}, {}, 0.7f, false},
      {"straight below beats far aside", {0.0f, 100.0f}, {{2.5f, 99.5f}, {0.2f, 99.0f}}, {}, 0.2f, false},
      {"rewards above or too deep are ignored", {0.0f, 100.0f}, {{1.0f, 101.0f}, {-1.0f, 90.0f}}, {}, 0.0f, false},
      {"an enemy on the line pushes the aim to the player's side",
       {0.5f, 100.0f},
       {{0.0f, 98.0f}},
       {{0.1f, 99.0f}},
       1.4f,
       true},
      {"dodge to the left when left of the enemy", {-0.5f, 100.0f}, {}, {{-0.3f, 99.0f}}, -1.6f, true},
      {"an enemy well aside is left alone", {0.0f, 100.0f}, {{0.0f, 98.0f}}, {{1.5f, 99.0f}}, 0.0f, false},
      {"the aim stays inside the field", {2.5f, 100.0f}, {}, {{2.4f, 99.5f}}, kHalfWidth, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const SteeringChoice choice = SteeringTarget::Choose(c.player, c.rewards, c.enemies, kHalfWidth);
    EXPECT_FLOAT_EQ(choice.x, c.x);
    EXPECT_EQ(choice.dodging, c.dodging);
  }
}

TEST(AutoplayRulesTest, TheSameSeedMakesTheSameChoices) {
  AutoplayRules first(42);
  AutoplayRules second(42);
  AutoplayRules other(43);
  int differences = 0;
  for (int i = 0; i < 200; ++i) {
    const bool a = first.Take(AutoplayChoice::PayoutVideo);
    EXPECT_EQ(a, second.Take(AutoplayChoice::PayoutVideo));
    // The other seed draws once per pass too, so a difference comes from the seed and not from a
    // shifted place in the sequence.
    differences += a != other.Take(AutoplayChoice::PayoutVideo) ? 1 : 0;
  }
  EXPECT_GT(differences, 0);
}

TEST(AutoplayRulesTest, EachChoiceIsTakenAtRoughlyItsChance) {
  for (AutoplayChoice choice : {AutoplayChoice::PayoutVideo, AutoplayChoice::ReviveVideo, AutoplayChoice::OfflineVideo,
                                AutoplayChoice::FreeUpgrade, AutoplayChoice::AdToTheEnd}) {
    SCOPED_TRACE(std::string(AutoplayRules::NameOf(choice)));
    AutoplayRules rules(7);
    int taken = 0;
    constexpr int kDraws = 4000;
    for (int i = 0; i < kDraws; ++i) taken += rules.Take(choice) ? 1 : 0;
    // Over 4000 draws the standard error is at most 0.008, so 0.04 leaves about five of them on
    // either side.
    EXPECT_NEAR(static_cast<double>(taken) / kDraws, AutoplayRules::ChanceOf(choice), 0.04);
  }
}

}  // namespace
}  // namespace jg
