/*
 * Each trigger contact is sorted by the touched object's name into a hit or a meal. Either path
 * gives its own feedback first and then tells the CanonPlayer on the parent object, which is
 * looked up afresh each time. The eating pose is only raised here; EatingAnimBehave lowers it. The
 * animation event handlers pass control on without keeping any state.
 */
#include "game/player/canon_player_child.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "game/feedback/audio_manager.h"
#include "game/flow/round_manager.h"
#include "game/player/canon.h"
#include "game/player/canon_player.h"
#include "game/world/reward.h"
#include "platform/anim/animator.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"

namespace jg {

bool CanonPlayerChild::IsEnemyName(std::string_view name) {
  // Compared letter by letter in lower case rather than on a lowered copy: the autoplay asks about
  // every object in the scene every few frames, and long names would each take the heap.
  constexpr std::string_view kEnemy = "enemy";
  // tolower is undefined for negative values other than EOF, and a plain char may be signed, so
  // both letters go through unsigned char.
  const auto sameLetter = [](char named, char wanted) {
    return std::tolower(static_cast<unsigned char>(named)) == static_cast<unsigned char>(wanted);
  };
  // An empty or shorter name cannot hold the word: the search then returns the name's end and the
  // result is false.
  return std::search(name.begin(), name.end(), kEnemy.begin(), kEnemy.end(), sameLetter) != name.end();
}

CanonPlayer* CanonPlayerChild::Controller() const {
  SceneObject* parent = Object().Parent();
  return parent != nullptr ? parent->GetComponent<CanonPlayer>() : nullptr;
}

void CanonPlayerChild::OnTriggerEntered(Collider& other) {
  Log::Info({"CanonPlayerChild touched ", other.Object().Name()});
  if (IsEnemyName(other.Object().Name())) {
    HitEnemy(other);
  } else {
    EatReward(other);
  }
}

void CanonPlayerChild::HitEnemy(Collider& enemy) {
  Log::Info("Player hit by enemy");
  AudioManager::Instance()->Play("enemy_hit");
  // With its collider off, the same enemy cannot be hit a second time.
  enemy.SetEnabled(false);
  if (CanonPlayer* controller = Controller()) {
    controller->EnemyHit();
  }
}

void CanonPlayerChild::EatReward(Collider& other) {
  Reward* reward = other.Object().GetComponent<Reward>();
  if (reward == nullptr) {
    return;  // decorations carry no reward: touching them is harmless
  }
  AnimateEat();
  AudioManager::Instance()->Play("eat");
  AudioManager::Instance()->Play("reward_collected");
  reward->InitializeCollectedText();
  reward->HandleHideReward();
  if (CanonPlayer* controller = Controller()) {
    controller->RewardCollected(*reward);
  }
}

void CanonPlayerChild::AnimateEat() {
  if (Animator* animator = GetComponent<Animator>()) {
    animator->SetBool("IsEating", true);
  }
}

void CanonPlayerChild::StartJelloAnimation() {
  if (Canon* launcher = Canon::Instance()) {
    launcher->StartJelloAnimation();
  }
  AudioManager::Instance()->Play("jello_land");
}

void CanonPlayerChild::OnRollOutEnd() { RoundManager::Instance()->EndRoundStep12(); }

void CanonPlayerChild::OnRollIntoEnd() { RoundManager::Instance()->EndRoundStep15(); }

}  // namespace jg
