#pragma once
// UpgradeBase: an upgrade button's purchase. A click buys one upgrade of its spec when the balance
// covers the price; the free-upgrade video upgrades through it without charge.

#include <string>

#include "game/economy/usefull_tk_base.h"
#include "platform/core/scene_event.h"

namespace jg {

class PlayerPropsBase;
class UpgradeableSpecBase;

class UpgradeBase : public UsefullTKBase {
 public:
  std::string SpecName;  // set in the scene: "HEIGHT", "STORAGE" or "OFFLINE"
  SceneEvent<> OnUpgraded;
  SceneEvent<> CantUpgrade;

  void OnUpgradeClicked();
  void UpgradeFree();

  // One purchase: when the balance covers the price (the cost rounded up, as a float, so a price past
  // the int range charges what its label shows), the price is taken and the spec upgraded, all in one
  // store transaction. Otherwise the refusal is logged and nothing changes. True when bought.
  static bool Buy(PlayerPropsBase& props, UpgradeableSpecBase& spec);

 protected:
  void InitComps() override;

 private:
  UpgradeableSpecBase* _spec = nullptr;  // owned by the player's property set
};

}  // namespace jg
