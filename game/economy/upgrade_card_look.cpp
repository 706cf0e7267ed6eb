/*
 * Keeps an upgrade card's look in step with the balance and swings it sideways after Shake.
 * InitComps records the normal sprite and tint before ShowAffordable changes them, so they can be
 * restored. OnFrame checks the price, then advances a running shake.
 */
#include "game/economy/upgrade_card_look.h"

#include <cmath>
#include <numbers>

#include "game/economy/player_props_base.h"
#include "game/economy/specs/upgradeable_base.h"
#include "game/economy/upgrade_base.h"
#include "platform/core/frame_clock.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_image.h"

namespace jg {
void UpgradeCardLook::InitComps() {
  UsefullTKBase::InitComps();
  const UpgradeBase* upgrade = GetComponent<UpgradeBase>();
  // Takes the name from the button on the same object, so both follow one spec; without a spec the
  // look stays as it is, but Shake still works.
  _spec = upgrade != nullptr && _props != nullptr ? _props->GetSpecFieldByName(upgrade->SpecName) : nullptr;
  _rect = Ref<RectTransform>(GetComponent<RectTransform>());
  if (const UIImage* card = GetComponent<UIImage>()) {
    _face = card->SharedSprite();
  }
  if (const UIGraphic* price = priceLabel.Get()) {
    _priceColor = price->Tint();
  }
}

void UpgradeCardLook::OnFrame() {
  if (_spec != nullptr && _props != nullptr) {
    // The same test a purchase makes.
    ShowAffordable(_props->Balance() >= std::ceil(_spec->Cost()));
  }
  StepShake(Time::DeltaTime());
}

void UpgradeCardLook::ShowAffordable(bool affordable) {
  // _looksKnown lets the first call through, since _affordable does not yet describe what is
  // drawn.
  if (_looksKnown && affordable == _affordable) {
    return;
  }
  _looksKnown = true;
  _affordable = affordable;
  if (UIImage* card = GetComponent<UIImage>(); card != nullptr && outOfReachFace != nullptr) {
    card->SetSprite(affordable ? _face : outOfReachFace);
  }
  if (UIGraphic* price = priceLabel.Get()) {
    price->SetTint(affordable ? _priceColor : outOfReachPrice);
  }
}

void UpgradeCardLook::Shake() {
  RectTransform* rect = _rect.Get();
  if (rect == nullptr) {
    return;
  }
  // A tap during a shake starts it over from where the card rests, not from where it swung to.
  if (!IsShaking()) {
    _restPosition = rect->AnchoredPosition();
  }
  _shakeElapsed = 0.0f;
}

void UpgradeCardLook::StepShake(float deltaTime) {
  RectTransform* rect = _rect.Get();
  if (!IsShaking() || rect == nullptr) {
    return;
  }
  _shakeElapsed += deltaTime;
  // The time just added may have ended the shake; the card then goes exactly back to rest, so no
  // offset remains.
  if (!IsShaking()) {
    rect->SetAnchoredPosition(_restPosition);
    return;
  }
  // Falls linearly from 1 to 0: halfway through, the swing reaches at most half of
  // kShakeAmplitude.
  const float fade = 1.0f - _shakeElapsed / kShakeSeconds;
  const float swing = std::sin(2.0f * std::numbers::pi_v<float> * kShakeHertz * _shakeElapsed);
  rect->SetAnchoredPosition({_restPosition.x + kShakeAmplitude * fade * swing, _restPosition.y});
}

}  // namespace jg
