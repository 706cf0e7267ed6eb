// The round-end screens as the game scene builds them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/scenes/game_scene_names.h"
#include "game/feedback/hit_feedback.h"
#include "game/screens/end_round_panel.h"
#include "platform/core/heap_count.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/ui_image.h"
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
  SceneObject* panel = FindAny(names::kEndOfRoundPanel);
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

TEST_F(GameScenePanelsTest, AnEnemyHitFlashesShakesTheViewAndBlushesTheJellyUntilThePanelCloses) {
  LoadGameScene();
  RunFrames(3);
  SceneObject* panel = FindAny(names::kRevivePanel);
  SceneObject* camera = FindAny("Main Camera");
  SceneObject* body = FindAny(names::kPlayerBody);
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(camera, nullptr);
  ASSERT_NE(body, nullptr);
  const float restX = camera->Position().x;
  const Color bodyColor = body->GetComponent<SpriteRenderer>()->color;

  panel->SetActive(true);
  const UIImage& dim = *panel->GetComponent<UIImage>();
  EXPECT_EQ(dim.Tint(), HitFeedback::kFlash);
  EXPECT_EQ(body->GetComponent<SpriteRenderer>()->color, HitFeedback::kBlush);
  float widestShake = 0.0f;
  for (int frame = 0; frame < 30; ++frame) {
    RunFrames(1);
    widestShake = std::max(widestShake, std::abs(camera->Position().x - restX));
  }
  EXPECT_GT(widestShake, 0.05f) << "the view shook";
  EXPECT_FLOAT_EQ(camera->Position().x, restX) << "and came back to its place";
  EXPECT_NE(dim.Tint(), HitFeedback::kFlash) << "the flash settled into the dim";

  panel->SetActive(false);
  EXPECT_EQ(body->GetComponent<SpriteRenderer>()->color, bodyColor);
  // A panel closed mid-shake leaves the view where it was.
  panel->SetActive(true);
  RunFrames(3);
  panel->SetActive(false);
  EXPECT_FLOAT_EQ(camera->Position().x, restX);
}

// Once a round-end panel is up and its fades and counters have run, a frame that only shows it takes
// nothing from the heap. (The app's tests count allocations through the counter another of their
// files brings in.)
TEST_F(GameScenePanelsTest, AShownPanelsSteadyFramesAllocateNothing) {
  for (const std::string_view name : {names::kEndOfRoundPanel, names::kRevivePanel}) {
    LoadGameScene();
    RunFrames(3);
    SceneObject* panel = FindAny(name);
    ASSERT_NE(panel, nullptr) << name;
    panel->SetActive(true);
    if (EndRoundPanel* payout = panel->GetComponent<EndRoundPanel>()) {
      payout->SetTotalRewardCollected(1234567);
    }
    RunFrames(600);  // ten seconds: every delayed fade-in and count-up is over
    const long before = HeapCount::Made();
    RunFrames(120);
    EXPECT_EQ(HeapCount::Made() - before, 0) << name;
  }
}

}  // namespace
}  // namespace jg
