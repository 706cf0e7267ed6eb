/*
 * Reads the spawn point once on creation, and later places a separate text object near that stored
 * position. ShowText has to come before SetText, which does nothing while there is no text to
 * write to. The fade starts on the first frame, and DestroyEverything ends the pop-up.
 */
#include "game/feedback/reward_pop.h"

#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/render/world_text.h"

namespace jg {

void RewardPop::OnCreate() {
  SpawnPoint = GetEngine().Find(kSpawnPointName);
  if (SpawnPoint) {
    const Vector3 at = SpawnPoint->Position();
    _spawnPointX = at.x;
    _spawnPointY = at.y;
  }
}

void RewardPop::ShowText() {
  const float x = Random::Range(_spawnPointX - 1.0f, _spawnPointX + 1.0f);
  // With the spawn point at y 2, the text lands between 2.7 and 3.3.
  const float y = Random::Range(_spawnPointY + 1.0f - 0.3f, _spawnPointY + 1.0f + 0.3f);
  if (TextPrefab == nullptr) {
    return;
  }
  SceneObject& text = GetEngine().Instantiate(*TextPrefab, {x, y, Object().Position().z});
  text.SetName(kTextName);
  _textObject = text;
  RewardTextPop = text.GetComponentInChildren<WorldText>(true);
}

void RewardPop::SetText(const std::string& rewardDataAmount) {
  if (WorldText* text = RewardTextPop.Get()) {
    text->text = rewardDataAmount;
  }
}

void RewardPop::FadeOut() {
  if (Animator* animator = GetComponent<Animator>()) {
    animator->SetBool("FadeOut", true);
  }
}

void RewardPop::DestroyEverything() {
  // The text is an instance of its own, so it is destroyed explicitly, with the same delay as the
  // pop-up.
  if (SceneObject* text = _textObject.Get()) {
    GetEngine().Destroy(*text, kDestroySeconds);
  }
  GetEngine().Destroy(Object(), kDestroySeconds);
}

}  // namespace jg
