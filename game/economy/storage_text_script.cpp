/*
 * Resolves the storage spec once, then each frame hands its value to the whole-number
 * ShowIfChanged, which leaves the truncated result in _currentStorageValue.
 */
#include "game/economy/storage_text_script.h"

#include "game/economy/specs/upgradeable_base.h"

namespace jg {

void StorageTextScript::InitComps() {
  UpdateableStat::InitComps();
  _storageSpec = LookUpSpec("STORAGE");
}

void StorageTextScript::Refresh() {
  if (_storageSpec != nullptr) {
    ShowIfChanged(_storageSpec->SpecValue(), _currentStorageValue, "");
  }
}

}  // namespace jg
