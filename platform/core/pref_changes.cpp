/*
 * Folds a run of writes into a short list with the same end result: at most one entry per key,
 * behind a leading delete-all if there was one. Append() replays a later list through Add(), so it
 * keeps that shape too, and Find() relies on it.
 */
#include "platform/core/pref_changes.h"

#include <algorithm>
#include <utility>

namespace jg {

void PrefChanges::Add(PrefChange change) {
  if (change.kind == PrefChange::Kind::DeleteAll) {
    _changes.clear();
    _changes.push_back(std::move(change));
    return;
  }
  const auto same = std::find_if(_changes.begin(), _changes.end(), [&](const PrefChange& earlier) {
    return earlier.kind != PrefChange::Kind::DeleteAll && earlier.row.key == change.row.key;
  });
  if (same != _changes.end()) {
    *same = std::move(change);
  } else {
    _changes.push_back(std::move(change));
  }
}

void PrefChanges::Append(const PrefChanges& later) {
  for (const PrefChange& change : later._changes) {
    Add(change);
  }
}

PrefChanges::Lookup PrefChanges::Find(std::string_view key) const {
  for (const PrefChange& change : _changes) {
    if (change.kind != PrefChange::Kind::DeleteAll && change.row.key == key) {
      return {true, change.kind == PrefChange::Kind::Set ? &change.row : nullptr};
    }
  }
  // A key without an entry of its own is known to be gone if the list starts with a DeleteAll.
  const bool allDeleted = !_changes.empty() && _changes.front().kind == PrefChange::Kind::DeleteAll;
  return {allDeleted, nullptr};
}

}  // namespace jg
