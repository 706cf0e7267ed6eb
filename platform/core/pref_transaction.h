#pragma once
// PrefTransaction: the writes of one operation (a purchase, a payout, a claim) made while it lives
// commit together when it goes out of scope, with one sync to disk, or not at all: a kill part-way
// never leaves the balance charged without the upgrade. Transactions nest; the outermost commits.
//
//   {
//     const PrefTransaction purchase(PlayerPrefs::Store());
//     props.ChangeBalance(balance - price);
//     spec.Upgrade();
//   }  // committed here, before the operation returns
//
// A null store makes it do nothing, like PlayerPrefs without an installed store.

#include "platform/core/pref_store.h"

namespace jg {

class PrefTransaction {
 public:
  explicit PrefTransaction(PrefStore* store) : _store(store) {
    if (_store != nullptr) _store->BeginTransaction();
  }
  PrefTransaction(const PrefTransaction&) = delete;
  PrefTransaction& operator=(const PrefTransaction&) = delete;
  ~PrefTransaction() {
    if (_store != nullptr) _store->EndTransaction();
  }

 private:
  PrefStore* _store;
};

}  // namespace jg
