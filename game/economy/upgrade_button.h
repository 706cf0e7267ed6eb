#pragma once
// UpgradeButton: the sound side of an upgrade button, called from its success and refusal lists.

#include "platform/core/component.h"

namespace jg {

class UpgradeButton : public Component {
 public:
  void OnUpgradeSuccess();
  void OnCantUpgrade();
};

}  // namespace jg
