// The round-end screens as the game scene builds them.

#include <gtest/gtest.h>

#include "game/screens/end_round_panel.h"
#include "platform/render/particle_system.h"
#include "tests/support/game_scene_fixture.h"

namespace jg {
namespace {

class GameScenePanelsTest : public testing::GameSceneTest {
 protected:
  SceneObject* FindAny(std::string_view name) {
    SceneObject* found = nullptr;
    engine.ForEachObject([&](SceneObject& object) { found = object.Name() == name ? &object : found; }, true);
    return found;
  }
};

TEST_F(GameScenePanelsTest, ThePayoutThrowsConfettiAsItOpensAndClearsItAsItCloses) {
  LoadGameScene();
  RunFrames(3);
  SceneObject* panel = FindAny("EndOfRoundPanel");
  SceneObject* confetti = FindAny("EndOfRoundConfetti");
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(confetti, nullptr);
  ParticleSystem* particles = confetti->GetComponentInChildren<ParticleSystem>(true);
  ASSERT_NE(particles, nullptr);
  EXPECT_FALSE(confetti->ActiveSelf());

  panel->SetActive(true);
  panel->GetComponent<EndRoundPanel>()->SetTotalRewardCollected(40);
  RunFrames(3);
  EXPECT_TRUE(confetti->ActiveSelf());
  EXPECT_GT(particles->ParticleCount(), 0u);

  panel->GetComponent<EndRoundPanel>()->NoThanksPressed();
  EXPECT_FALSE(confetti->ActiveSelf());
  EXPECT_EQ(particles->ParticleCount(), 0u);
}

}  // namespace
}  // namespace jg
