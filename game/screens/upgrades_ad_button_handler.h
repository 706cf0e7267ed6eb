#pragma once
// UpgradesAdButtonHandler: offers one upgrade button at a time for free in exchange for a rewarded
// video. An offer picks a button at random, lays the video button over it for 25 seconds (the picked
// button is not clickable meanwhile) and, when the video is watched to its reward, upgrades that
// button's spec without charge. Either way the offer then ends.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace jg {

class Button;
class QelRvButton;
class UpgradeBase;

class UpgradesAdButtonHandler : public Component {
 public:
  static constexpr float kOfferSeconds = 25.0f;

  // Set in the scene.
  Ref<Button> upgradeAdButton;
  Ref<QelRvButton> qelRvButton;
  std::vector<Ref<Button>> upgradeButtons;

  // Starts one offer as a timed routine of this component.
  void AssignRVToRandomButton();

  UpgradeBase* ChosenUpgradeBase() const { return _chosenUpgradeBase.Get(); }
  Button* ChosenButton() const { return _chosenButton.Get(); }

  void OnCreate() override;
  void OnDisabled() override;
  void OnDestroyed() override;

 private:
  Routine OfferRoutine();
  void OnRvShown(bool shouldGiveReward, int multiplier);
  void ResetButton();

  Ref<UpgradeBase> _chosenUpgradeBase;
  Ref<Button> _chosenButton;
};

}  // namespace jg
