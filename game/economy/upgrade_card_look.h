#pragma once
// UpgradeCardLook: how a shop card tells the player whether they can buy it. While the balance is
// below the price the card turns grey and its price dark red; a refused tap shakes the card. Only
// the look changes: the card stays clickable, so the refusal still plays its sound.
//
// Sits beside UpgradeBase on the card and reads the spec its SpecName names; Shake is bound to the
// card's CantUpgrade list.

#include <memory>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/vector.h"
#include "game/economy/usefull_tk_base.h"
#include "platform/render/sprite.h"

namespace jg {

class RectTransform;
class UIGraphic;
class UpgradeableSpecBase;

class UpgradeCardLook : public UsefullTKBase {
 public:
  static constexpr float kShakeSeconds = 0.4f;
  static constexpr float kShakeAmplitude = 16.0f;  // reference units
  static constexpr float kShakeHertz = 9.0f;

  // Set in the scene: the price label, the card's face and price colour while out of reach.
  Ref<UIGraphic> priceLabel;
  std::shared_ptr<const Sprite> outOfReachFace;
  Color outOfReachPrice;

  void Shake();
  bool IsShaking() const { return _shakeElapsed < kShakeSeconds; }
  bool LooksAffordable() const { return _affordable; }

  void OnFrame() override;

 protected:
  void InitComps() override;

 private:
  void ShowAffordable(bool affordable);
  void StepShake(float deltaTime);

  UpgradeableSpecBase* _spec = nullptr;  // owned by the player's property set
  Ref<RectTransform> _rect;
  Vector2 _restPosition;
  float _shakeElapsed = kShakeSeconds;
  bool _affordable = true;
  bool _looksKnown = false;
  std::shared_ptr<const Sprite> _face;
  Color _priceColor;
};

}  // namespace jg
