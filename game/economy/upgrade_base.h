#pragma once
// UpgradeBase: an upgrade button's purchase. A click buys one upgrade of its spec when the balance
// covers the price; the free-upgrade video upgrades through it without charge.

#include <string>

#include "game/economy/usefull_tk_base.h"
#include "platform/core/scene_event.h"

namespace jg {

class UpgradeableSpecBase;

class UpgradeBase : public UsefullTKBase {
 public:
  std::string SpecName;  // set in the scene: "HEIGHT", "STORAGE" or "OFFLINE"
  SceneEvent<> OnUpgraded;
  SceneEvent<> CantUpgrade;

  void OnUpgradeClicked();
  void UpgradeFree();

 protected:
  void InitComps() override;

 private:
  UpgradeableSpecBase* _spec = nullptr;  // owned by the player's property set
};

}  // namespace jg
