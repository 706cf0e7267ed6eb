#pragma once
// A fresh in-memory preference store installed for each test, in an application context of its own,
// with the log captured.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/application_context.h"
#include "platform/core/player_prefs.h"
#include "platform/core/pref_store.h"
#include "tests/support/engine_fixture.h"

namespace jg::testing {

class PrefsTest : public ::testing::Test {
 protected:
  PrefsTest() { PlayerPrefs::Install(store.get()); }

  std::vector<std::string> InfoLines() const {
    std::vector<std::string> lines;
    for (const LogEntry& entry : log.entries) {
      if (entry.level == LogLevel::Info) lines.push_back(entry.message);
    }
    return lines;
  }

  ApplicationContext context;  // the store is installed in this test's own context, and leaves with it
  const std::unique_ptr<PrefStore> store = PrefStore::OpenInMemory();
  LogCapture log;
};

}  // namespace jg::testing
