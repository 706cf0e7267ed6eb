/*
 * Shows the height spec's value, not its cost, from the pointer looked up during initialisation.
 */
#include "game/economy/height_text_script.h"

#include "game/economy/specs/upgradeable_base.h"

namespace jg {

void HeightTextScript::InitComps() {
  UpdateableStat::InitComps();
  _heightSpec = LookUpSpec("HEIGHT");
}

void HeightTextScript::Refresh() {
  // A missing spec makes the refresh do nothing.
  if (_heightSpec != nullptr) {
    ShowIfChanged(_heightSpec->SpecValue(), _currentHeightValue, "m");
  }
}

}  // namespace jg
