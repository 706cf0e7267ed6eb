// The real game scene with its sky, headless: a steered glide eats rewards until the store is full,
// the tiles are laid out afresh, the take is paid and the next round starts; an enemy ends a round too.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "app/scenes/game_scene_names.h"
#include "app/scenes/sky_templates.h"
#include "game/economy/storage_left_round.h"
#include "game/flow/round_manager.h"
#include "game/player/canon_player.h"
#include "game/screens/end_round_panel.h"
#include "game/screens/revive_panel.h"
#include "game/world/enemy.h"
#include "game/world/reward.h"
#include "game/world/reward_looper.h"
#include "game/world/reward_tile.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/silent_audio_backend.h"
#include "platform/physics/polygon_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/ui_text.h"
#include "tests/support/game_scene_fixture.h"

namespace jg {
namespace {

constexpr Vector2 kOpenSky{540.0f, 1000.0f};

class GameSceneWorldTest : public testing::GameSceneTest {
 protected:
  void SetUp() override {
    PlayerPrefs::SetInt(RoundManager::ShowOnBoarding, 1);  // past the tutorial
    LoadGameScene();
    RunFrames(3);
    Player().OnRewardCollected.Add([this](Reward& reward) {
      eatenValues.push_back(reward.RewardAmount);
      meterTexts.push_back(engine.Find(names::kStorageLeft)->GetComponent<UIText>()->Text());
    });
  }

  CanonPlayer& Player() { return *CanonPlayer::Instance(); }
  Vector3 PlayerPosition() { return Player().Object().Position(); }
  float Balance() { return Player().Props->Balance(); }
  int Take() { return RoundManager::Instance()->TotalRoundRewardCollected(); }
  const SilentAudioBackend& Audio() {
    return dynamic_cast<const SilentAudioBackend&>(engine.GetSystem<AudioSystem>()->Backend());
  }
  int Plays(std::string_view clip) {
    const auto& records = Audio().Records();
    return static_cast<int>(
        std::count_if(records.begin(), records.end(), [&](const SilentAudioBackend::Record& record) {
          return record.kind == SilentAudioBackend::Record::Kind::Play && record.clip == clip;
        }));
  }
  // Also an inactive one, as the closed panels are.
  SceneObject* FindAny(std::string_view name) {
    SceneObject* found = nullptr;
    engine.ForEachObject(
        [&](SceneObject& object) { found = found == nullptr && object.Name() == name ? &object : found; }, true);
    return found;
  }
  bool HintVisible() { return engine.Find(names::kTapHint)->GetComponent<SpriteRenderer>()->Enabled(); }

  void TapToGlide() {
    const int glides = CountLines("CanonPlayer StartGlide ");
    Tap(kOpenSky);
    ASSERT_TRUE(RunUntil([&] { return CountLines("CanonPlayer StartGlide ") > glides; }, 900)) << "no glide";
  }

  // The nearest shown reward below the jelly, if any is on screen.
  std::optional<Vector3> NextReward() {
    const Vector3 at = PlayerPosition();
    std::optional<Vector3> best;
    engine.ForEachObject([&](SceneObject& object) {
      const Reward* reward = object.GetComponent<Reward>();
      if (reward == nullptr || !object.GetComponent<SpriteRenderer>()->Enabled()) return;
      const Vector3 place = object.Position();
      if (place.y > at.y + 0.2f || place.y < at.y - 9.0f) return;
      if (!best || place.y > best->y) best = place;
    });
    return best;
  }

  // Drags towards the next reward, a little per frame, as a player's finger would.
  void SteerFrame() {
    const float pixelsPerUnit = static_cast<float>(Screen::Height()) / (2.0f * Camera::Main()->orthographicSize);
    const std::optional<Vector3> target = NextReward();
    const float dx = target ? std::clamp(target->x - PlayerPosition().x, -0.12f, 0.12f) : 0.0f;
    pointer.x += dx * CanonPlayer::kSteeringDivisor * pixelsPerUnit;
    input->MoveTo(pointer);
    engine.RunFrame(kFrame);
  }

  // Steers from the start of the glide until the round hands over to the end of the round.
  void GlideSteering() {
    pointer = kOpenSky;
    input->Press(pointer);
    engine.RunFrame(kFrame);
    for (int frame = 0; frame < 4000 && !Logged("EndOfRoundStorageFull"); ++frame) SteerFrame();
    input->Release();
    engine.RunFrame(kFrame);
  }

  std::vector<RewardTile*> Tiles() {
    std::vector<RewardTile*> tiles;
    for (const Ref<SceneObject>& tile : engine.FindObjectOfType<RewardLooper>()->Strip().Pieces()) {
      tiles.push_back(tile->GetComponent<RewardTile>());
    }
    return tiles;
  }

  std::vector<int> eatenValues;
  std::vector<std::string> meterTexts;
  Vector2 pointer;
};

TEST_F(GameSceneWorldTest, AFullStoreEndsTheRoundThenTheTilesRenewTheTakeIsPaidAndTheNextTapPlays) {
  const float balanceBefore = Balance();
  TapToGlide();
  // This glide can only end by the store: the enemies on its way are made harmless.
  engine.ForEachObject([](SceneObject& object) {
    if (object.GetComponent<Enemy>() != nullptr) object.GetComponent<PolygonCollider>()->SetEnabled(false);
  });
  GlideSteering();

  ASSERT_EQ(eatenValues.size(), 5u) << "the store of 5 fills before the bottom";
  // The fifth reward fills the store, whose RoundEnd resets the meter before anyone else hears of it.
  EXPECT_EQ(meterTexts, (std::vector<std::string>{"4", "3", "2", "1", "5"}));
  int sum = 0;
  for (const int value : eatenValues) {
    EXPECT_GE(value, 20);
    sum += value;
  }
  EXPECT_EQ(Take(), sum);
  EXPECT_EQ(Plays("eat"), 5);
  EXPECT_EQ(Plays("reward_collected"), 5);
  EXPECT_EQ(engine.Find(names::kStorageLeft)->GetComponent<UIText>()->Text(), "5") << "reset by the full store";

  // The return hands over at the follow point; the tiles renew one per frame while the jelly rolls.
  const std::vector<RewardTile*> tiles = Tiles();
  std::vector<std::vector<Ref<SceneObject>>> layouts;
  for (const RewardTile* tile : tiles) layouts.push_back(tile->rewards);
  const auto renewed = [&] {
    int count = 0;
    for (std::size_t i = 0; i < tiles.size(); ++i) count += tiles[i]->rewards != layouts[i] ? 1 : 0;
    return count;
  };
  ASSERT_TRUE(RunUntil([&] { return Logged("ShowCollected"); }, 600));
  EXPECT_EQ(renewed(), 1) << "only the lowest in the frame of the hand-over";
  EXPECT_TRUE(tiles.front()->rewards != layouts.front());
  int frames = 0;
  while (renewed() < 151 && frames < 200) {
    RunFrames(1);
    ++frames;
    ASSERT_EQ(renewed(), std::min(frames + 1, 151));
  }
  EXPECT_EQ(frames, 150) << "151 tiles over 151 frames, one per frame, the highest last";

  // The payout opens with the take; a decline pays it and closes, which reopens the shop; then the
  // next tap plays.
  ASSERT_TRUE(RunUntil([&] { return FindAny(names::kEndOfRoundPanel)->ActiveSelf(); }, 300));
  EndRoundPanel& payout = *FindAny(names::kEndOfRoundPanel)->GetComponent<EndRoundPanel>();
  EXPECT_EQ(payout.TotalRewardCollected(), sum);
  payout.NoThanksPressed();
  EXPECT_FLOAT_EQ(Balance(), balanceBefore + static_cast<float>(sum));
  EXPECT_EQ(PlayerPrefs::GetFloat("PLAYER_BALANCE", -1.0f), balanceBefore + static_cast<float>(sum));
  ASSERT_TRUE(RunUntil([&] { return HintVisible(); }, 300));
  EXPECT_TRUE(engine.Find(names::kUpgradesPanel)->GetComponent<Animator>()->GetBool("Show"));
  EXPECT_FALSE(FindAny(names::kEndOfRoundPanel)->ActiveSelf());
  TapToGlide();
  EXPECT_EQ(Take(), 0);
}

TEST_F(GameSceneWorldTest, AnEnemyFreezesTheJellyAndTheDeclinedReviveEndsTheRound) {
  TapToGlide();
  RunFrames(20);
  // An enemy straight below the falling jelly.
  const Vector3 at = PlayerPosition();
  engine.Instantiate(GetSkyTemplates().enemy, {at.x, at.y - 1.2f, -1.0f}).SetName("Enemy_");
  ASSERT_TRUE(RunUntil([&] { return Logged("Player hit by enemy"); }, 120));
  EXPECT_EQ(Plays("enemy_hit"), 1);
  // Frozen where it was hit: no fall, no steering, no more contacts.
  const RigidBody& body = *Player().GetComponent<RigidBody>();
  EXPECT_EQ(body.GravityScale(), 0.0f);
  EXPECT_EQ(body.Velocity(), (Vector2{0.0f, 0.0f}));
  EXPECT_FALSE(Player().Object().Child(0).GetComponent<PolygonCollider>()->Enabled());
  EXPECT_TRUE(FindAny(names::kRevivePanel)->ActiveSelf());
  FindAny(names::kRevivePanel)->GetComponent<RevivePanel>()->NoThanksPressed();
  EXPECT_TRUE(Logged("EndOfRoundStorageFull"));
  ASSERT_TRUE(RunUntil([&] { return Logged("ShowCollected"); }, 600));
  ASSERT_TRUE(RunUntil([&] { return HintVisible(); }, 600)) << "the round never settled back to waiting";
  EXPECT_FALSE(FindAny(names::kRevivePanel)->ActiveSelf());
  TapToGlide();
}

}  // namespace
}  // namespace jg
