/*
 * Reads the offline spec's cost at each refresh through the pointer stored during initialisation.
 */
#include "game/economy/offline_cost_text_script.h"

#include "game/economy/specs/upgradeable_base.h"

namespace jg {

void OfflineCostTextScript::InitComps() {
  UpdateableStat::InitComps();
  _offlineSpec = LookUpSpec("OFFLINE");
}

void OfflineCostTextScript::Refresh() {
  // Until a spec has been found, no text is written here.
  if (_offlineSpec != nullptr) {
    ShowIfChanged(_offlineSpec->Cost(), _currentOfflineCost, " EVO");
  }
}

}  // namespace jg
