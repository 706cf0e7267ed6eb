#pragma once
// HitFeedback: makes an enemy hit read as one. As the revive offer opens the screen flashes red and
// settles into the panel's dim, the view shakes sideways for a moment, and the jelly blushes red
// while it hangs frozen. The hit's sound plays from the contact itself.
//
// Sits on the revive panel's object, so each hit (each opening) plays it from the start.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/vector.h"

namespace jg {

class SpriteRenderer;
class UIImage;

class HitFeedback : public Component {
 public:
  static constexpr float kFlashSeconds = 0.35f;
  static constexpr float kShakeSeconds = 0.35f;
  static constexpr float kShakeAmplitude = 0.18f;  // world units
  static constexpr float kShakeHertz = 14.0f;
  static constexpr Color kFlash{1.0f, 0.25f, 0.3f, 0.7f};
  static constexpr Color kBlush{1.0f, 0.55f, 0.55f, 1.0f};

  // Set in the scene: the panel's dim, which the flash fades into, and the jelly's body.
  Ref<UIImage> flashImage;
  Ref<SpriteRenderer> jellyBody;

  void OnCreate() override;
  void OnEnabled() override;
  void OnFrame() override;
  void OnDisabled() override;

 private:
  void ShowFlash(float elapsed);
  void ShakeView(float elapsed);
  void MoveViewBy(float x);

  Color _dim;
  Color _bodyColor{1.0f, 1.0f, 1.0f, 1.0f};
  float _elapsed = 0.0f;
  float _viewOffset = 0.0f;  // how far the shake has the camera off its place now
};

}  // namespace jg
