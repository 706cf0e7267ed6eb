/*
 * Keeps the height spec found during initialisation and passes its cost to the label on refresh.
 */
#include "game/economy/height_cost_text_script.h"

#include "game/economy/specs/upgradeable_base.h"

namespace jg {

void HeightCostTextScript::InitComps() {
  UpdateableStat::InitComps();
  _heightSpec = LookUpSpec("HEIGHT");
}

void HeightCostTextScript::Refresh() {
  // Without a spec the label is left untouched.
  if (_heightSpec != nullptr) {
    ShowIfChanged(_heightSpec->Cost(), _currentHeightCost, " EVO");
  }
}

}  // namespace jg
