/*
 * Shows the offline spec's value as a per-minute rate, using the pointer stored during
 * initialisation.
 */
#include "game/economy/offline_text_script.h"

#include "game/economy/specs/upgradeable_base.h"

namespace jg {

void OfflineTextScript::InitComps() {
  UpdateableStat::InitComps();
  _offlineSpec = LookUpSpec("OFFLINE");
}

void OfflineTextScript::Refresh() {
  // The pointer starts null, so a refresh before initialisation is harmless.
  if (_offlineSpec != nullptr) {
    ShowIfChanged(_offlineSpec->SpecValue(), _currentOfflineValue, " Evo/min");
  }
}

}  // namespace jg
