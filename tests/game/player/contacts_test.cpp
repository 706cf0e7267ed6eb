/*
 * Checks what the player's body does when it touches rewards and enemies, and how landing sets off
 * the launcher. The fixture parks the player with gravity off and records each collected amount. A
 * test places objects on that spot and then calls Glide, which switches the body's trigger on and
 * steps until physics reports the overlaps. Results are read from the recorded amounts, the sound
 * log, the info log and the colliders.
 */
#include "game/player/canon_player_child.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/round_scene_fixture.h"

namespace jg {
namespace {

TEST(EnemyNameTest, AnyNameHoldingEnemyInAnyCase) {
  // "EnEnemy" holds a false start: after "En" the next "E" breaks the match, and the search has to
  // begin again from that letter. "Enem_y" shows that the letters must stand together.
  const struct {
    const char* name;
    bool enemy;
  } cases[] = {
      {"Enemy_", true},
      {"ENEMY", true},
      {"bigenemy(Clone)", true},
      {"Enemy_42", true},
      {"Reward_", false},
      {"Reward_12", false},
      {"Enem_y", false},
      {"", false},
      {"EnEnemy", true},
      {"a_name_far_longer_than_short_text_ends_ENEMY", true},
      {"a_long_name_with_no_foe", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CanonPlayerChild::IsEnemyName(c.name), c.enemy) << "'" << c.name << "'";
  }
}

// The body's trigger switches on at the glide start and meets whatever already overlaps it.
class ContactTest : public testing::RoundSceneTest {
 protected:
  static constexpr Vector3 kGlideSpot{0.0f, 100.0f, 0.0f};  // out of the camera's sight

  ContactTest() {
    RemoteConf::GravityScale = 0.0f;
    playerObject.SetPosition(kGlideSpot);
    player->OnRewardCollected.Add([this](Reward& reward) { collected.push_back(reward.RewardAmount); });
    // Marks the end of the sound log, so that each test compares only the sounds it causes itself.
    soundsBefore = silent->Records().size();
  }

  void Glide() {
    player->StartGlide();
    Step(3);  // at least one physics step
  }

  std::vector<int> collected;
  std::size_t soundsBefore = 0;
};

TEST_F(ContactTest, EachRewardIsEatenWithBothSoundsEvenTwoInOneStep) {
  // Both rewards lie close enough to overlap the body at once, so one physics step reports two
  // contacts. Each must add its amount, 20 + 40 = 60, and play its own pair of sounds.
  Reward& first = AddReward(kGlideSpot + Vector3{0.2f, 0.0f}, 20);
  Reward& second = AddReward(kGlideSpot + Vector3{-0.2f, 0.1f}, 40, /*special=*/true);
  Glide();

  EXPECT_EQ(collected.size(), 2u);
  EXPECT_EQ(rounds->TotalRoundRewardCollected(), 60);
  EXPECT_EQ(SoundLog(soundsBefore),
            (std::vector<std::string>{"play eat", "play reward_collected", "play eat", "play reward_collected"}));
  EXPECT_TRUE(BodyBool("IsEating"));
  for (Reward* reward : {&first, &second}) {
    EXPECT_FALSE(reward->GetComponent<SpriteRenderer>()->Enabled()) << "hidden until it comes back";
    EXPECT_TRUE(reward->GetComponent<PolygonCollider>()->Enabled());
  }
  EXPECT_TRUE(bodyCollider->Enabled()) << "eating does not stop the glide";

  // The rewards' colliders are still on and the body has not moved, so the overlap lasts through
  // these frames. Only its beginning may count.
  Step(20);
  EXPECT_EQ(collected.size(), 2u) << "staying on a reward does not eat it again";
}

TEST_F(ContactTest, AnEnemyPlaysItsSoundSwitchesOffAndFreezesThePlayer) {
  PolygonCollider& enemy = AddEnemy(kGlideSpot, "bigEnemy(Clone)");
  Glide();

  // The whole list is compared, so an eating sound played for the enemy would fail here as well.
  EXPECT_EQ(SoundLog(soundsBefore), std::vector<std::string>{"play enemy_hit"});
  EXPECT_EQ(CountInfo("Player hit by enemy"), 1);
  EXPECT_FALSE(enemy.Enabled());
  EXPECT_FALSE(bodyCollider->Enabled());
  EXPECT_FLOAT_EQ(rigidBody->GravityScale(), 0.0f);
  EXPECT_TRUE(revivePanel.ActiveSelf());
  EXPECT_TRUE(collected.empty());

  // A revive puts the body's trigger back on the spot; the hit enemy stays out of play.
  rounds->RoundResume();
  // Enough frames for physics to meet the overlap again. Had the enemy's collider come back on, a
  // second hit would be logged and the body's collider would be off.
  Step(5);
  EXPECT_EQ(CountInfo("Player hit by enemy"), 1);
  EXPECT_TRUE(bodyCollider->Enabled());
}

// Calls the landing handler directly, so neither a glide nor a physics step is needed.
TEST_F(ContactTest, LandingOnTheLauncherFiresItWithASquelch) {
  child->StartJelloAnimation();
  EXPECT_TRUE(launcherObject.GetComponent<Animator>()->GetBool("fired"));
  EXPECT_EQ(SoundLog(soundsBefore), std::vector<std::string>{"play jello_land"});
}

}  // namespace
}  // namespace jg
