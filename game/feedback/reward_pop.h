#pragma once
// RewardPop: one fading pop-up of the collected-rewards replay: a picture, and a floating text with
// the reward's value placed at random just above the camera follow point.

#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene.h"

namespace jg {

class WorldText;

class RewardPop : public Component {
 public:
  static constexpr const char* kTextName = "LOOKATMEEEE";
  // The object the pop-ups rise from, found by name in the scene.
  static constexpr std::string_view kSpawnPointName = "CameraFollowPoint";
  static constexpr float kDestroySeconds = 2.0f;

  Ref<WorldText> RewardTextPop;
  // Set in the scene: the floating text (an object with a text).
  const Template* TextPrefab = nullptr;
  Ref<SceneObject> SpawnPoint;

  void OnCreate() override;
  void OnFirstFrame() override { FadeOut(); }

  void ShowText();
  void SetText(const std::string& rewardDataAmount);
  void FadeOut();
  // Bound to the event at the end of the fade-out.
  void DestroyEverything();

 private:
  float _spawnPointX = 0.0f;
  float _spawnPointY = 0.0f;
  Ref<SceneObject> _textObject;
};

}  // namespace jg
