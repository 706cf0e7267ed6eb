#pragma once
// UpgradeCardLook: how a shop card tells the player whether they can buy it. While the balance is
// below the price the card is dimmed and its price turns rosy; a refused tap shakes the card. Only
// the look changes: the card stays clickable, so the refusal still plays its sound.
//
// Sits beside UpgradeBase on the card and reads the spec its SpecName names; Shake is bound to the
// card's CantUpgrade list.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/vector.h"
#include "game/economy/usefull_tk_base.h"

namespace jg {

class RectTransform;
class UIGraphic;
class UpgradeableSpecBase;

class UpgradeCardLook : public UsefullTKBase {
 public:
  static constexpr Color kDimmedCard{0.62f, 0.62f, 0.68f, 1.0f};
  static constexpr Color kUnaffordablePrice{1.0f, 0.72f, 0.72f, 1.0f};
  static constexpr float kShakeSeconds = 0.4f;
  static constexpr float kShakeAmplitude = 16.0f;  // reference units
  static constexpr float kShakeHertz = 9.0f;

  // The price label, whose colour shows whether it is affordable; set in the scene.
  Ref<UIGraphic> priceLabel;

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
  Color _cardColor;
  Color _priceColor;
};

}  // namespace jg
