#pragma once
// PrefChanges: writes to the preference store held in memory, in the order they were made.
//
// The store keeps the writes of the operation under way here, and, while its file cannot be written
// (a full disk), every write not yet on disk: reads look here first, so the game plays on with what
// it was told it has, and the whole list is written again, in one transaction, once the disk lets it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace jg {

// One row as the store keeps it: prefs(key, kind, value).
struct PrefRow {
  std::string key;
  std::string kind;
  std::variant<std::monostate, std::int64_t, double, std::string> value;
};

struct PrefChange {
  enum class Kind { Set, Delete, DeleteAll };
  Kind kind = Kind::Set;
  PrefRow row;  // for Set: the new row; for Delete: only the key
};

class PrefChanges {
 public:
  // What the changes say about a key: nothing (ask the file), a row, or that it is gone.
  struct Lookup {
    bool known = false;
    const PrefRow* row = nullptr;  // null when known to be deleted
  };

  // A later change to a key replaces the earlier one; deleting all keys forgets everything before it.
  void Add(PrefChange change);
  void Append(const PrefChanges& later);
  Lookup Find(std::string_view key) const;

  bool Empty() const { return _changes.empty(); }
  void Clear() { _changes.clear(); }
  const std::vector<PrefChange>& Changes() const { return _changes; }

 private:
  std::vector<PrefChange> _changes;  // at most one per key, a DeleteAll only first
};

}  // namespace jg
