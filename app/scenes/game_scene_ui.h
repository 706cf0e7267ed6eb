#pragma once
// The game scene's UI: the shop panels, the round's storage bar, the first-run tutorial and the
// round-end panels.

#include "platform/core/scene_object.h"

namespace jg {

class Animator;
class Engine;
class OfflineGainsPanel;
class StorageLeftRound;
class UpgradeBase;
class UpgradesAdButtonHandler;

struct GameSceneUi {
  SceneObject* upgradesPanel = nullptr;
  SceneObject* balancePanel = nullptr;
  SceneObject* storagePanel = nullptr;
  SceneObject* tutorialPanel = nullptr;
  SceneObject* endOfRoundPanel = nullptr;
  SceneObject* revivePanel = nullptr;
  SceneObject* offlineGainsPanel = nullptr;
  OfflineGainsPanel* offlineGains = nullptr;
  UpgradeBase* heightUpgrade = nullptr;
  UpgradesAdButtonHandler* freeUpgradeOffer = nullptr;
  Animator* upgradesPanelAnimator = nullptr;
  Animator* balancePanelAnimator = nullptr;
  Animator* storagePanelAnimator = nullptr;
  StorageLeftRound* storageLeftRound = nullptr;
};

GameSceneUi BuildGameSceneUi(Engine& engine);

}  // namespace jg
