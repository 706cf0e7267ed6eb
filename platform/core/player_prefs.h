#pragma once
// PlayerPrefs: game code's static access to the preference store the application opened at start-up.
// Without an installed store (a unit test that needs none) reads give the defaults and writes are lost.

#include <string>
#include <string_view>

#include "platform/core/application_context.h"
#include "platform/core/pref_store.h"
#include "platform/core/pref_transaction.h"

namespace jg {

class PlayerPrefs {
 public:
  // The writes of one operation, committed together when it ends (see PrefTransaction).
  class Batch : public PrefTransaction {
   public:
    Batch() : PrefTransaction(Installed()) {}
  };

  // The store stays owned by the caller; pass nullptr to uninstall it.
  static void Install(PrefStore* store) { Installed() = store; }
  static PrefStore* Store() { return Installed(); }

  static int GetInt(std::string_view key, int defaultValue = 0) {
    PrefStore* store = Store();
    return store ? store->GetInt(key, defaultValue) : defaultValue;
  }
  static float GetFloat(std::string_view key, float defaultValue = 0.0f) {
    PrefStore* store = Store();
    return store ? store->GetFloat(key, defaultValue) : defaultValue;
  }
  static std::string GetString(std::string_view key, std::string_view defaultValue = "") {
    PrefStore* store = Store();
    return store ? store->GetString(key, defaultValue) : std::string(defaultValue);
  }
  static void SetInt(std::string_view key, int value) {
    if (PrefStore* store = Store()) store->SetInt(key, value);
  }
  static void SetFloat(std::string_view key, float value) {
    if (PrefStore* store = Store()) store->SetFloat(key, value);
  }
  static void SetString(std::string_view key, std::string_view value) {
    if (PrefStore* store = Store()) store->SetString(key, value);
  }
  static bool HasKey(std::string_view key) {
    PrefStore* store = Store();
    return store && store->HasKey(key);
  }
  static void DeleteKey(std::string_view key) {
    if (PrefStore* store = Store()) store->DeleteKey(key);
  }

 private:
  struct InstalledStore {
    PrefStore* store = nullptr;
  };
  static PrefStore*& Installed() { return ApplicationContext::State<InstalledStore>().store; }
};

}  // namespace jg
