/*
 * Resolves the storage spec once and compares its cost each frame as a float, so a fractional
 * change can also trigger a rewrite.
 */
#include "game/economy/storage_cost_text_script.h"

#include "game/economy/specs/upgradeable_base.h"

namespace jg {

void StorageCostTextScript::InitComps() {
  UpdateableStat::InitComps();
  _storageSpec = LookUpSpec("STORAGE");
}

void StorageCostTextScript::Refresh() {
  if (_storageSpec != nullptr) {
    ShowIfChanged(_storageSpec->Cost(), _currentStorageCost, " EVO");
  }
}

}  // namespace jg
