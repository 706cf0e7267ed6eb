/*
 * Breaks and repairs a real SQLite preference file beneath an open store to check when the save
 * notice appears and goes. The fixture installs its store behind PlayerPrefs, the tests write
 * through that, and running frames lets the notice react. A memory-only store must bring up the
 * notice without any failed write.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <string>

#include "app/scenes/save_notice.h"
#include "platform/core/engine.h"
#include "platform/core/player_prefs.h"
#include "platform/core/pref_store.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/run_game.h"

namespace jg {
namespace {

void RunSql(const std::filesystem::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

class SaveNoticeTest : public testing::EngineTest {
 protected:
  SaveNoticeTest() { PlayerPrefs::Install(store.get()); }
  // Install was given a raw pointer, so it is withdrawn here, before the store member is
  // destroyed.
  ~SaveNoticeTest() override { PlayerPrefs::Install(nullptr); }

  std::filesystem::path StoreFile() const { return data.Path() / "prefs.sqlite3"; }

  testing::TempDir data;
  // Declared after data, since members initialise in order and opening needs the directory's path.
  std::unique_ptr<PrefStore> store = PrefStore::Open(data.Path());
};

TEST_F(SaveNoticeTest, ShowsWhileSavingFailsAndRetriesEveryFewSecondsOfGameTime) {
  SaveNotice* notice = nullptr;
  {
    Engine::ConstructionScope scene(engine);
    notice = &SaveNotice::Build(engine);
  }
  PlayerPrefs::SetFloat("PLAYER_BALANCE", 80.0f);
  RunFrames(2);
  EXPECT_FALSE(notice->Showing());

  // The file stops taking writes: the table is gone under the store's feet.
  RunSql(StoreFile(), "DROP TABLE prefs");
  PlayerPrefs::SetFloat("PLAYER_BALANCE", 500.0f);
  RunFrames(1);
  EXPECT_TRUE(notice->Showing());

  RunSql(StoreFile(), "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value)");
  RunFrames(150);  // 2.5 seconds
  EXPECT_TRUE(notice->Showing()) << "the next try comes after three seconds";
  // 150 + 40 frames make about 3.2 seconds at 60 a second, just past the retry.
  RunFrames(40);
  EXPECT_FALSE(notice->Showing());
  EXPECT_EQ(PrefStore::Open(data.Path())->GetFloat("PLAYER_BALANCE"), 500.0f);
}

TEST_F(SaveNoticeTest, ShowsForAStoreKeptInMemory) {
  const std::unique_ptr<PrefStore> memory = PrefStore::OpenInMemory();
  PlayerPrefs::Install(memory.get());
  SaveNotice* notice = nullptr;
  {
    Engine::ConstructionScope scene(engine);
    notice = &SaveNotice::Build(engine);
  }
  RunFrames(2);
  EXPECT_TRUE(notice->Showing());
  // The memory store dies with this body, before the fixture's destructor runs, so it must not
  // stay installed.
  PlayerPrefs::Install(store.get());
}

}  // namespace
}  // namespace jg
