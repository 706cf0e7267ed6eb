#pragma once
// PlayerPrefs: game code's static access to the preference store the application opened at start-up.
// Without an installed store (a unit test that needs none) reads give the defaults and writes are lost.

#include <string>
#include <string_view>

#include "platform/core/pref_store.h"
#include "platform/core/pref_transaction.h"

namespace jg {

class PlayerPrefs {
 public:
  // The writes of one operation, committed together when it ends (see PrefTransaction).
  class Batch : public PrefTransaction {
   public:
    Batch() : PrefTransaction(store_) {}
  };

  // The store stays owned by the caller; pass nullptr to uninstall it.
  static void Install(PrefStore* store) { store_ = store; }
  static PrefStore* Store() { return store_; }

  static int GetInt(std::string_view key, int defaultValue = 0) {
    return store_ ? store_->GetInt(key, defaultValue) : defaultValue;
  }
  static float GetFloat(std::string_view key, float defaultValue = 0.0f) {
    return store_ ? store_->GetFloat(key, defaultValue) : defaultValue;
  }
  static std::string GetString(std::string_view key, std::string_view defaultValue = "") {
    return store_ ? store_->GetString(key, defaultValue) : std::string(defaultValue);
  }
  static void SetInt(std::string_view key, int value) {
    if (store_) store_->SetInt(key, value);
  }
  static void SetFloat(std::string_view key, float value) {
    if (store_) store_->SetFloat(key, value);
  }
  static void SetString(std::string_view key, std::string_view value) {
    if (store_) store_->SetString(key, value);
  }
  static bool HasKey(std::string_view key) { return store_ && store_->HasKey(key); }
  static void DeleteKey(std::string_view key) {
    if (store_) store_->DeleteKey(key);
  }

 private:
  static inline PrefStore* store_ = nullptr;
};

}  // namespace jg
