/*
 * Runs PrefStore against real SQLite files in a temporary directory and judges it by what it
 * returns, what it logs and what a later open finds on disk. The fixture collects Error entries,
 * and a test that expects some has to take them before TearDown checks that none are left. Damaged
 * and unusable files come from small maker functions that feed two parameterized tests. Situations
 * that would harm the test process itself, such as a kill, a file size limit or lost write access,
 * are played in a forked child that reports through a pipe or its exit code.
 */
#include "platform/core/pref_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/pref_transaction.h"

namespace jg {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Group 1 is the UTC stamp and the optional group 2 a number that sets apart names with the same
// stamp. The match has to cover the whole name, so companions ending in -wal or -shm are not
// counted as moved files.
const std::regex kMovedName(R"(prefs\.sqlite3\.corrupt-(\d{8}T\d{6}Z)(-\d+)?)");

// A file that does not exist reads as an empty string, because a stream that failed to open is at
// its end at once. The damage test uses this to tell whether there were -wal and -shm files.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The fields run from year to second at fixed width, so comparing two stamps as strings compares
// their times. The damage test depends on that when it brackets the stamp in a file name.
std::string UtcStamp(std::time_t when) {
  std::tm utc{};
  gmtime_r(&when, &utc);
  std::array<char, 32> text{};
  std::strftime(text.data(), text.size(), "%Y%m%dT%H%M%SZ", &utc);
  return text.data();
}

// A connection of the test's own, to shape or inspect a database file behind the store's back.
class RawDatabase {
 public:
  explicit RawDatabase(const fs::path& path) {
    sqlite3* raw = nullptr;
    EXPECT_EQ(sqlite3_open(path.c_str(), &raw), SQLITE_OK);
    // Stored even when opening failed: SQLite normally hands back a connection in that case too,
    // and it still has to be closed.
    _db.reset(raw);
  }
  // Runs all statements in sql, separated by semicolons. A transaction left open by the text stays
  // open, with its locks, for as long as this object lives.
  void Exec(const std::string& sql) const {
    EXPECT_EQ(sqlite3_exec(_db.get(), sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sql << ": " << sqlite3_errmsg(_db.get());
  }

 private:
  struct Closer {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
  };
  std::unique_ptr<sqlite3, Closer> _db;
};

// Owns one descriptor, with -1 for none. Close may be called early and the destructor calls it
// again, so it resets the number; otherwise the second close could hit a descriptor the system has
// since given to something else.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd = -1) : _fd(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() { Close(); }
  int get() const { return _fd; }
  void Close() {
    if (_fd >= 0) {
      close(_fd);
      _fd = -1;
    }
  }

 private:
  int _fd;
};

// Makes sure a child never outlives a failed assertion.
class ChildProcess {
 public:
  explicit ChildProcess(pid_t pid) : _pid(pid) {}
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess() {
    if (_pid > 0) {
      KillAndWait();
    }
  }
  // Returns the raw wait status for the WIF macros. Call it once only: it sets _pid to -1 so that
  // the destructor leaves a reaped and perhaps reused pid alone, and kill with -1 would address
  // every process the user may signal.
  int KillAndWait() {
    kill(_pid, SIGKILL);
    int status = 0;
    waitpid(_pid, &status, 0);
    _pid = -1;
    return status;
  }

 private:
  pid_t _pid;
};

// Each test gets its own data dir (not yet created, so Open has to make it) and its own log listener.
// Error entries a test does not take are a failure.
class PrefStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "jg_pref_store_XXXXXX").string();
    // mkdtemp writes the generated name over the X characters, so it needs this string's own
    // modifiable buffer, and pattern holds the real path afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    _root = pattern;
    _dataDir = _root / "data";
    Log::SetStderrEnabled(false);
    // Only Error entries are kept. A test that installs its own listener replaces this one and has
    // to forward errors to _errors if TearDown is still to see them.
    Log::SetListener([this](LogLevel level, std::string_view message) {
      if (level == LogLevel::Error) {
        _errors.emplace_back(message);
      }
    });
  }

  void TearDown() override {
    Log::SetListener({});
    Log::SetStderrEnabled(true);
    // The front() call is evaluated only when the expectation fails, which means there is at least
    // one entry.
    EXPECT_TRUE(_errors.empty()) << "unexpected error entry: " << _errors.front();
    std::error_code ignored;
    fs::remove_all(_root, ignored);
  }

  // Empties _errors while returning it, so a second call in a test yields only what was logged
  // since the first.
  std::vector<std::string> TakeErrors() { return std::exchange(_errors, {}); }

  fs::path StoreFile() const { return _dataDir / "prefs.sqlite3"; }

  std::unique_ptr<PrefStore> OpenStore() const { return PrefStore::Open(_dataDir); }

  std::vector<fs::path> MovedAsideFiles() const {
    std::vector<fs::path> moved;
    // Throws if the data dir is missing or is not a directory, so callers need to know that it
    // exists.
    for (const fs::directory_entry& entry : fs::directory_iterator(_dataDir)) {
      if (std::regex_match(entry.path().filename().string(), kMovedName)) {
        moved.push_back(entry.path());
      }
    }
    return moved;
  }

  fs::path _root;
  fs::path _dataDir;
  std::vector<std::string> _errors;
};

TEST_F(PrefStoreTest, EveryKindRoundTripsExactlyAndSurvivesReopening) {
  const std::array<int, 5> ints{0, 42, -1, INT_MIN, INT_MAX};
  const std::array<float, 7> floats{0.1f,
                                    1.0f / 3.0f,
                                    -0.0f,
                                    -273.15f,
                                    std::numeric_limits<float>::denorm_min(),
                                    std::numeric_limits<float>::max(),
                                    std::numeric_limits<float>::lowest()};
  // Keys and values that SQL text could not carry unbound.
  const std::array<std::pair<std::string, std::string>, 5> strings{{
      {"QEL_user_uid", "3f2a-Zoë 🐙"},
      {"it's \"quoted\"", "'); DROP TABLE prefs; --"},
      {"?1 %s", "?"},
      {"ключ", "значение"},
      {"NUL\0inside"s, "a\0b"s},
  }};

  // Used on the store that wrote the values and again on a fresh one, which separates a wrong
  // write from a wrong reload. The fallbacks 7 and 7.0f occur in neither list, so a missing row
  // cannot pass for a stored value.
  const auto expectAll = [&](const PrefStore& store) {
    for (std::size_t i = 0; i < ints.size(); ++i) {
      EXPECT_EQ(store.GetInt("INT_" + std::to_string(i), 7), ints[i]);
    }
    for (std::size_t i = 0; i < floats.size(); ++i) {
      const float read = store.GetFloat("FLOAT_" + std::to_string(i), 7.0f);
      // Compares bits because -0.0f == 0.0f is true: a lost sign would go unnoticed with a plain
      // comparison, while the bit patterns 0x80000000 and 0 differ.
      EXPECT_EQ(std::bit_cast<std::uint32_t>(read), std::bit_cast<std::uint32_t>(floats[i])) << floats[i];
    }
    for (const auto& [key, value] : strings) {
      EXPECT_EQ(store.GetString(key, "default"), value) << key;
    }
    // The key stored was \"NUL\" followed by a zero byte and more text. If keys were cut at the
    // zero byte, this shorter key would exist.
    EXPECT_FALSE(store.HasKey("NUL"));
    EXPECT_EQ(store.GetString(std::string_view(), "default"), "");
  };

  {
    const std::unique_ptr<PrefStore> store = OpenStore();
    EXPECT_EQ(store->FilePath(), StoreFile());
    for (std::size_t i = 0; i < ints.size(); ++i) {
      store->SetInt("INT_" + std::to_string(i), ints[i]);
    }
    for (std::size_t i = 0; i < floats.size(); ++i) {
      store->SetFloat("FLOAT_" + std::to_string(i), floats[i]);
    }
    for (const auto& [key, value] : strings) {
      store->SetString(key, value);
    }
    // A default-constructed view has a null pointer, which must still mean "" and not NULL.
    store->SetString(std::string_view(), std::string_view());
    expectAll(*store);
  }
  // The first store was closed at the end of the block above, so these values can only come from
  // the file.
  expectAll(*OpenStore());
}

TEST_F(PrefStoreTest, RowsThatHoldSomethingElseReadAsTheDefaultWithOneWarningNamingTheKey) {
  {
    const std::unique_ptr<PrefStore> store = OpenStore();
    store->SetInt("INT", 5);
    store->SetFloat("FLOAT", 2.5f);
    store->SetString("STRING", "text");
    // Setting the same key with another type must replace both kind and value; the table below
    // expects REPLACED to read only as text.
    store->SetInt("REPLACED", 1);
    store->SetString("REPLACED", "now text");
  }
  // Rows edited by hand must not be read as something they are not.
  RawDatabase(StoreFile())
      .Exec(
          "INSERT INTO prefs VALUES ('TOO_BIG', 'int', 4294967296), ('TEXT_AS_INT', 'int', '12'),"
          " ('INT_AS_FLOAT', 'float', 5000), ('INT_KIND', 'int', -3), ('NULL_STRING', 'string', NULL),"
          " ('ODD_KIND', 'bool', 1), ('BLOB_FLOAT', 'float', x'00ff'), ('INFINITE', 'float', 9e999),"
          " ('MINUS_INFINITE', 'float', -9e999), ('PAST_FLOAT', 'float', 1e300), ('TEXT_FLOAT', 'float', '80')");

  // Which reads give a value, and how many warnings reading the key with all three getters gives.
  struct Expected {
    std::string_view key;
    std::optional<int> asInt;
    std::optional<float> asFloat;
    std::optional<std::string> asString;
    // For a key that exists, this is three minus the number of getters that give a value, as each
    // refused read warns. INT gives 5 and 5.0f but no text, so 1; TEXT_AS_INT gives nothing, so 3.
    // An absent key is normal and gives 0.
    int warnings;
  };
  // Both the kind and the stored value have to fit. TOO_BIG is one past the 32-bit unsigned range,
  // so it is no int but still an exact float. SQLite reads 9e999 as infinity, and 1e300 is finite
  // as a double but far beyond the largest float, about 3.4e38.
  const Expected rows[] = {
      {"INT", 5, 5.0f, {}, 1},  // an integer is a number, but no text
      {"FLOAT", {}, 2.5f, {}, 2},
      {"STRING", {}, {}, "text", 2},
      {"REPLACED", {}, {}, "now text", 2},
      {"ABSENT", {}, {}, {}, 0},
      {"TOO_BIG", {}, 4294967296.0f, {}, 2},
      {"TEXT_AS_INT", {}, {}, {}, 3},
      {"INT_AS_FLOAT", {}, 5000.0f, {}, 2},
      {"INT_KIND", -3, -3.0f, {}, 1},
      {"NULL_STRING", {}, {}, {}, 3},
      {"ODD_KIND", {}, {}, {}, 3},
      {"BLOB_FLOAT", {}, {}, {}, 3},
      {"INFINITE", {}, {}, {}, 3},
      {"MINUS_INFINITE", {}, {}, {}, 3},
      {"PAST_FLOAT", {}, {}, {}, 3},
      {"TEXT_FLOAT", {}, {}, {}, 3},
  };
  std::vector<std::string> warnings;
  // Takes the place of the fixture's listener, so errors are passed on to _errors. The store is
  // declared after warnings and therefore destroyed first, which keeps the vector alive for
  // anything logged while it closes.
  Log::SetListener([&](LogLevel level, std::string_view message) {
    if (level == LogLevel::Warning) warnings.emplace_back(message);
    if (level == LogLevel::Error) _errors.emplace_back(message);
  });
  const std::unique_ptr<PrefStore> store = OpenStore();
  for (const Expected& row : rows) {
    SCOPED_TRACE(row.key);
    warnings.clear();
    // The fallbacks -7 and -7.5f match no row, so a getter that wrongly returned the stored value
    // would show.
    EXPECT_EQ(store->GetInt(row.key, -7), row.asInt.value_or(-7));
    EXPECT_EQ(store->GetFloat(row.key, -7.5f), row.asFloat.value_or(-7.5f));
    EXPECT_EQ(store->GetString(row.key, "default"), row.asString.value_or("default"));
    EXPECT_EQ(static_cast<int>(warnings.size()), row.warnings);
    for (const std::string& warning : warnings) {
      // The key is searched for with its quotes, so a warning about \"INT_KIND\" cannot satisfy
      // the check for \"INT\".
      EXPECT_NE(warning.find("\"" + std::string(row.key) + "\""), std::string::npos) << warning;
      EXPECT_NE(warning.find(StoreFile().string()), std::string::npos) << warning;
    }
  }
  EXPECT_EQ(store->GetInt("ABSENT"), 0);
  EXPECT_EQ(store->GetFloat("ABSENT"), 0.0f);
  EXPECT_EQ(store->GetString("ABSENT"), "");
}

TEST_F(PrefStoreTest, HasKeyAndDeletionsPersist) {
  {
    const std::unique_ptr<PrefStore> store = OpenStore();
    store->SetInt("PLAYER_BALANCE", 10);
    store->SetString("QEL_ABTEST", "B");
    store->SetFloat("LAST_PLAYED_EPOCH", 1.5f);
    EXPECT_TRUE(store->HasKey("PLAYER_BALANCE"));
    // Keys are case-sensitive.
    EXPECT_FALSE(store->HasKey("player_balance"));

    store->DeleteKey("PLAYER_BALANCE");
    // Deleting a key that was never set is no error; an Error entry from it would fail the test in
    // TearDown.
    store->DeleteKey("NEVER_SET");
    EXPECT_FALSE(store->HasKey("PLAYER_BALANCE"));
    EXPECT_EQ(store->GetInt("PLAYER_BALANCE", -1), -1);
    EXPECT_TRUE(store->HasKey("QEL_ABTEST"));
  }
  {
    const std::unique_ptr<PrefStore> store = OpenStore();
    EXPECT_FALSE(store->HasKey("PLAYER_BALANCE"));
    EXPECT_EQ(store->GetString("QEL_ABTEST"), "B");
    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("QEL_ABTEST"));
    // Written after DeleteAll in the same session, so the last block can tell that the deletion
    // covered only what was there before it.
    store->SetInt("SHOW_ONBOARDING", 1);
  }
  const std::unique_ptr<PrefStore> store = OpenStore();
  EXPECT_FALSE(store->HasKey("QEL_ABTEST"));
  EXPECT_FALSE(store->HasKey("LAST_PLAYED_EPOCH"));
  EXPECT_EQ(store->GetInt("SHOW_ONBOARDING"), 1);
}

TEST_F(PrefStoreTest, InMemoryStoresAreSeparateAndWriteNoFile) {
  const std::unique_ptr<PrefStore> first = PrefStore::OpenInMemory();
  const std::unique_ptr<PrefStore> second = PrefStore::OpenInMemory();
  first->SetInt("PLAYER_BALANCE", 3);
  EXPECT_EQ(first->GetInt("PLAYER_BALANCE"), 3);
  EXPECT_FALSE(second->HasKey("PLAYER_BALANCE"));
  EXPECT_TRUE(first->FilePath().empty());
  EXPECT_FALSE(fs::exists(_dataDir));
}

// Runs in the forked child: every acknowledgement is sent only after SetInt has returned.
[[noreturn]] void WriteUntilKilled(const fs::path& dataDir, int acknowledgements) {
  // Opened here and not before the fork, because an SQLite connection must not be carried over
  // into a child process.
  const std::unique_ptr<PrefStore> store = PrefStore::Open(dataDir);
  // Counting starts at 1, which leaves 0 in the parent to mean that nothing was acknowledged yet.
  for (int i = 1; i < INT_MAX; ++i) {
    store->SetInt("K", i);
    if (write(acknowledgements, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) {
      // _exit and not exit: the child is a copy of the test process and must not run its exit
      // handlers or flush its copied output buffers.
      _exit(EXIT_FAILURE);
    }
  }
  _exit(EXIT_SUCCESS);
}

// Returns false at end of file or on an error. read then leaves value alone, so after a loop over
// this function the caller still holds the last number received.
bool ReadAcknowledgement(int fd, int& value) {
  // Writes of an int to a pipe are atomic, so a read never sees half of one.
  return read(fd, &value, sizeof value) == static_cast<ssize_t>(sizeof value);
}

TEST_F(PrefStoreTest, KilledWriterLosesNoAcknowledgedWrite) {
  constexpr int kAcknowledgementsBeforeKill = 300;
  std::array<int, 2> fds{};
  ASSERT_EQ(pipe(fds.data()), 0);
  FileDescriptor readEnd(fds[0]);
  FileDescriptor writeEnd(fds[1]);

  const pid_t pid = fork();
  ASSERT_NE(pid, -1);
  if (pid == 0) {
    readEnd.Close();
    // Does not return, so the child never runs on into the parent's part of the test.
    WriteUntilKilled(_dataDir, writeEnd.get());
  }
  ChildProcess writer(pid);
  // The child has its own copy of this end. If the parent kept one open, the pipe would never
  // reach end of file and the draining loop below would wait for ever.
  writeEnd.Close();

  int lastAcknowledged = 0;
  int received = 0;
  while (received < kAcknowledgementsBeforeKill && ReadAcknowledgement(readEnd.get(), lastAcknowledged)) {
    ++received;
  }
  ASSERT_EQ(received, kAcknowledgementsBeforeKill) << "the writer stopped on its own";
  // The kill has to come before the draining, since a living writer would keep filling the pipe
  // and the loop would not end.
  const int status = writer.KillAndWait();
  // Acknowledgements still in the pipe were sent before the kill, so they count too.
  while (ReadAcknowledgement(readEnd.get(), lastAcknowledged)) {
  }
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

  const int stored = OpenStore()->GetInt("K", -1);
  // If 412 was the last number acknowledged, the file may hold 412 or 413: write 413 may have been
  // committed just before the kill cut off its acknowledgement. A 411 would be a lost write.
  EXPECT_GE(stored, lastAcknowledged);
  EXPECT_LE(stored, lastAcknowledged + 1) << "only the write in flight may be ahead";
  // Whatever a killed writer leaves behind is ordinary crash recovery and must not be taken for
  // damage.
  EXPECT_TRUE(MovedAsideFiles().empty());
}

// One way to damage a store. make is given a data dir that already exists and has to leave
// prefs.sqlite3 in it; kept counts only entries named KEY_ and a number, which is what the test
// looks for.
struct UnreadableFile {
  const char* name;
  void (*make)(const fs::path& dataDir);
  int kept;  // the entries the damage leaves readable; -1: some, but how many depends on SQLite's layout
};

void MakeGarbage(const fs::path& dataDir) {
  std::string garbage;
  for (int i = 0; i < 300; ++i) {
    // The 300 lines come to 5590 bytes, well past the 100-byte SQLite header, so the file is
    // rejected for its content and not for being too short.
    garbage += "not a database " + std::to_string(i) + '\n';
  }
  WriteBytes(dataDir / "prefs.sqlite3", garbage);
  // Left by a crash; replayed into a fresh database they would be garbage in it too.
  WriteBytes(dataDir / "prefs.sqlite3-wal", "stale wal");
  WriteBytes(dataDir / "prefs.sqlite3-shm", "stale shm");
}

// The store is closed on return, so callers damage a finished file that no connection has open.
// With 300 keys the values alone take 60000 bytes, enough to spread over many pages.
void MakeValidStore(const fs::path& dataDir, int keys) {
  const std::unique_ptr<PrefStore> store = PrefStore::Open(dataDir);
  for (int i = 0; i < keys; ++i) {
    store->SetString("KEY_" + std::to_string(i), std::string(200, 'v'));
  }
}

void MakeTruncatedHeader(const fs::path& dataDir) {
  MakeValidStore(dataDir, 1);
  // An SQLite header takes 100 bytes, so 60 leave not even that whole and no row can be recovered.
  fs::resize_file(dataDir / "prefs.sqlite3", 60);
}

void MakeTruncatedPages(const fs::path& dataDir) {
  MakeValidStore(dataDir, 300);
  const fs::path file = dataDir / "prefs.sqlite3";
  // The header still describes the full file while half its pages are gone. Which rows survive
  // depends on where SQLite put them, hence the -1 in the table of cases.
  fs::resize_file(file, fs::file_size(file) / 2);
}

void Overwrite(const fs::path& file, std::size_t offset, std::size_t count) {
  // Opening for both reading and writing keeps the existing content; with out alone the file would
  // be emptied first. Only the given range changes, and the file keeps its length as long as the
  // range lies inside it.
  std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
  out.seekp(static_cast<std::streamoff>(offset));
  const std::string junk(count, '\xA5');
  out.write(junk.data(), static_cast<std::streamsize>(junk.size()));
}

// The magic is intact but the page size after it is nonsense.
void MakeDamagedHeader(const fs::path& dataDir) {
  MakeValidStore(dataDir, 1);
  // The magic fills bytes 0 to 15. The two bytes after it then read 0xA5A5, or 42405, and an
  // SQLite page size must be a power of two.
  Overwrite(dataDir / "prefs.sqlite3", 16, 8);
}

// Every page reads, but the header's free page count is wrong: only the integrity check sees it.
void MakeDamagedFreelist(const fs::path& dataDir) {
  MakeValidStore(dataDir, 300);
  // The count becomes 0xA5A5A5A5, over 2.7 billion free pages. The pages that hold rows are
  // untouched, so all 300 entries are expected back.
  Overwrite(dataDir / "prefs.sqlite3", 36, 4);
}

// A page and a few hundred bytes short, as a copy cut off part-way leaves it: only the rows written
// last, on the last pages, are lost.
void MakeCutShortAtTheEnd(const fs::path& dataDir) {
  {
    const std::unique_ptr<PrefStore> store = PrefStore::Open(dataDir);
    for (int i = 0; i < 60; ++i) {
      store->SetString("KEY_" + std::to_string(i), std::string(200, 'v'));
    }
    for (int i = 0; i < 12; ++i) {
      store->SetString("LAST_" + std::to_string(i), std::string(900, 'p'));
    }
  }
  const fs::path file = dataDir / "prefs.sqlite3";
  // The twelve LAST_ values take at least 10800 bytes at the end of the file. Cutting 4396 bytes
  // therefore falls among them and spares the 60 KEY_ entries, which were written before.
  fs::resize_file(file, fs::file_size(file) - 4096 - 300);
}

void MakeForeignTable(const fs::path& dataDir) {
  // A sound database with a table of the right name but the wrong columns, so it opens normally
  // and fails only once the columns are looked at. Nothing in it counts as an entry.
  RawDatabase(dataDir / "prefs.sqlite3")
      .Exec("CREATE TABLE prefs(name TEXT, data BLOB); INSERT INTO prefs VALUES ('a', x'00')");
}

// GoogleTest finds this by argument-dependent lookup; without it, a failing case would be printed
// as the raw bytes of the struct.
void PrintTo(const UnreadableFile& file, std::ostream* out) { *out << file.name; }

class UnreadableFileTest : public PrefStoreTest, public ::testing::WithParamInterface<UnreadableFile> {};

TEST_P(UnreadableFileTest, IsMovedAsideWithItsBytesAndWhatStillReadsIsKept) {
  fs::create_directories(_dataDir);
  GetParam().make(_dataDir);
  // Read before the store opens, because opening moves the file and puts a new one under the same
  // name.
  const std::string original = ReadBytes(StoreFile());
  const std::string wal = ReadBytes(fs::path(StoreFile().string() + "-wal"));
  const std::string shm = ReadBytes(fs::path(StoreFile().string() + "-shm"));

  // With latest, this brackets the moment of the move. Stamps have whole seconds, so both bounds
  // are inclusive.
  const std::string earliest = UtcStamp(std::time(nullptr));
  int kept = 0;
  {
    const std::unique_ptr<PrefStore> store = OpenStore();
    const std::string latest = UtcStamp(std::time(nullptr));
    EXPECT_EQ(store->FilePath(), StoreFile());
    // 300 is the largest number of keys a maker writes; for smaller ones the rest are simply
    // absent. A key that is present must have its whole value, as a row recovered in part would be
    // worse than a lost one.
    for (int i = 0; i < 300; ++i) {
      const std::string key = "KEY_" + std::to_string(i);
      if (store->HasKey(key)) {
        EXPECT_EQ(store->GetString(key), std::string(200, 'v')) << key;
        ++kept;
      }
    }
    if (GetParam().kept >= 0) {
      EXPECT_EQ(kept, GetParam().kept);
    } else {
      EXPECT_GT(kept, 0);
    }
    // Shows that the replacement takes writes at once; the reopening at the end shows that it
    // reached the file.
    store->SetInt("PLAYER_BALANCE", 12);

    const std::vector<fs::path> moved = MovedAsideFiles();
    ASSERT_EQ(moved.size(), 1u);
    std::smatch stamp;
    const std::string movedName = moved[0].filename().string();
    ASSERT_TRUE(std::regex_match(movedName, stamp, kMovedName));
    EXPECT_GE(stamp[1].str(), earliest);
    EXPECT_LE(stamp[1].str(), latest);
    EXPECT_EQ(ReadBytes(moved[0]), original);
    // The companions must move together with the file they belong to, under its new name. Without
    // them the copy would lack changes that had not reached the main file.
    if (!wal.empty()) {
      EXPECT_EQ(ReadBytes(fs::path(moved[0].string() + "-wal")), wal);
      EXPECT_EQ(ReadBytes(fs::path(moved[0].string() + "-shm")), shm);
    }

    const std::vector<std::string> errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    // The space matters: the moved file's path begins with the store's path, so without it the new
    // name alone would satisfy this check.
    EXPECT_NE(errors[0].find(StoreFile().string() + " "), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(moved[0].string()), std::string::npos) << errors[0];
    std::smatch count;
    if (kept == 0) {
      EXPECT_NE(errors[0].find("started empty"), std::string::npos) << errors[0];
    } else {
      ASSERT_TRUE(std::regex_search(errors[0], count, std::regex(R"(kept the (\d+) entries)"))) << errors[0];
      // At least, not exactly: the log counts every entry recovered. In the CutShortAtTheEnd case
      // that includes any LAST_ rows that survived, which the loop above does not look for.
      EXPECT_GE(std::stoi(count[1].str()), kept) << "every key read back was counted";
    }
    EXPECT_EQ(errors[0].find('\n'), std::string::npos) << "a log entry is one line: " << errors[0];
  }
  const std::unique_ptr<PrefStore> reopened = OpenStore();
  EXPECT_EQ(reopened->GetInt("PLAYER_BALANCE"), 12);
  // The first key written is expected among the survivors whenever there are any, so recovered
  // rows have to be in the new file and not just in memory.
  EXPECT_EQ(reopened->HasKey("KEY_0"), kept > 0);
  // A second opening must find a healthy file. Moving it again would raise this count and log an
  // error that TearDown reports.
  EXPECT_EQ(MovedAsideFiles().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Files, UnreadableFileTest,
                         ::testing::Values(UnreadableFile{"Garbage", MakeGarbage, 0},
                                           UnreadableFile{"TruncatedHeader", MakeTruncatedHeader, 0},
                                           UnreadableFile{"TruncatedPages", MakeTruncatedPages, -1},
                                           UnreadableFile{"CutShortAtTheEnd", MakeCutShortAtTheEnd, 60},
                                           UnreadableFile{"DamagedHeader", MakeDamagedHeader, 0},
                                           UnreadableFile{"DamagedFreelist", MakeDamagedFreelist, 300},
                                           UnreadableFile{"ForeignTable", MakeForeignTable, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefStoreTest, MovingAsideNeverReplacesAnEarlierCopy) {
  fs::create_directories(_dataDir);
  // Earlier copies under every name the move could pick in the next few seconds.
  const std::time_t now = std::time(nullptr);
  std::vector<fs::path> earlier;
  // Takes the names for this second and the next three, so a store opened within that time finds
  // its first choice in use and has to pick another.
  for (std::time_t when = now; when <= now + 3; ++when) {
    earlier.push_back(_dataDir / ("prefs.sqlite3.corrupt-" + UtcStamp(when)));
    WriteBytes(earlier.back(), "earlier copy");
  }
  WriteBytes(StoreFile(), "garbage, not a database, garbage");

  OpenStore()->SetInt("PLAYER_BALANCE", 1);

  for (const fs::path& path : earlier) {
    EXPECT_EQ(ReadBytes(path), "earlier copy") << path;
  }
  std::vector<fs::path> fresh;
  for (const fs::path& path : MovedAsideFiles()) {
    // The new copy is told apart by content, since the earlier copies match the name pattern as
    // well.
    if (ReadBytes(path) == "garbage, not a database, garbage") {
      fresh.push_back(path);
    }
  }
  ASSERT_EQ(fresh.size(), 1u);
  EXPECT_EQ(TakeErrors().size(), 1u);
}

// Files that are not ours to move: the store must leave them alone and carry on in memory.
struct UnopenableFile {
  const char* name;
  // Returns the connection that has to stay open during the test, or null when the obstacle is
  // just something on disk.
  std::unique_ptr<RawDatabase> (*make)(const fs::path& dataDir);
  fs::path leftAlone;  // relative to the data dir's parent
};

std::unique_ptr<RawDatabase> MakeDataDirAFile(const fs::path& dataDir) {
  // The fixture has made only the parent directory, so this path is still free for a plain file.
  WriteBytes(dataDir, "a file where the data dir should be");
  return nullptr;
}

std::unique_ptr<RawDatabase> MakeStoreADirectory(const fs::path& dataDir) {
  // Creates the data dir too, so the only thing wrong is what sits under the store's name.
  fs::create_directories(dataDir / "prefs.sqlite3");
  return nullptr;
}

// Reading a FIFO would wait for a writer for ever.
std::unique_ptr<RawDatabase> MakeStoreAFifo(const fs::path& dataDir) {
  fs::create_directories(dataDir);
  mkfifo((dataDir / "prefs.sqlite3").c_str(), 0600);
  return nullptr;
}

// Another game instance holding the file: busy, which is no reason to move it.
std::unique_ptr<RawDatabase> MakeStoreLocked(const fs::path& dataDir) {
  fs::create_directories(dataDir);
  auto holder = std::make_unique<RawDatabase>(dataDir / "prefs.sqlite3");
  // The table is committed before the exclusive transaction begins, so the file itself is valid
  // and only the lock stands in the way. The lock lasts as long as the returned holder.
  holder->Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value); BEGIN EXCLUSIVE");
  return holder;
}

void PrintTo(const UnopenableFile& file, std::ostream* out) { *out << file.name; }

class UnopenableFileTest : public PrefStoreTest, public ::testing::WithParamInterface<UnopenableFile> {};

TEST_P(UnopenableFileTest, IsLeftAloneAndTheStoreKeepsValuesInMemory) {
  // Kept until the end of the test: for the locked case, destroying it earlier would release the
  // file and let the store open normally.
  const std::unique_ptr<RawDatabase> holder = GetParam().make(_dataDir);
  const fs::path leftAlone = _root / GetParam().leftAlone;
  const fs::file_type typeBefore = fs::status(leftAlone).type();

  const std::unique_ptr<PrefStore> store = OpenStore();
  store->SetInt("PLAYER_BALANCE", 4);
  EXPECT_EQ(store->GetInt("PLAYER_BALANCE"), 4);
  // An empty path is how the store shows that it has no file behind it.
  EXPECT_TRUE(store->FilePath().empty());

  // A store that deleted the obstacle and created its own file would change the type to a regular
  // file or make the path disappear.
  EXPECT_EQ(fs::status(leftAlone).type(), typeBefore);
  // In the DataDirIsAFile case there is no directory to list, and MovedAsideFiles would throw.
  if (fs::is_directory(_dataDir)) {
    EXPECT_TRUE(MovedAsideFiles().empty());
  }
  const std::vector<std::string> errors = TakeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(StoreFile().string()), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("in memory"), std::string::npos) << errors[0];
}

INSTANTIATE_TEST_SUITE_P(Files, UnopenableFileTest,
                         ::testing::Values(UnopenableFile{"DataDirIsAFile", MakeDataDirAFile, "data"},
                                           UnopenableFile{"StoreIsADirectory", MakeStoreADirectory,
                                                          "data/prefs.sqlite3"},
                                           UnopenableFile{"StoreIsAFifo", MakeStoreAFifo, "data/prefs.sqlite3"},
                                           UnopenableFile{"StoreIsLocked", MakeStoreLocked, "data/prefs.sqlite3"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefStoreTest, WritesTheFileRefusesWaitInMemoryUntilItTakesThem) {
  const std::unique_ptr<PrefStore> store = OpenStore();
  store->SetInt("PLAYER_BALANCE", 1);
  // Pulls the table away under the open store, so its next writes fail although its connection is
  // still good.
  RawDatabase(StoreFile()).Exec("DROP TABLE prefs");

  store->SetInt("PLAYER_BALANCE", 2);
  store->SetString("NAME", "jelly");
  // The deletion has to be held back like the writes; if it were forgotten, NAME would still read
  // as \"jelly\" and come back on the retry.
  store->DeleteKey("NAME");
  std::vector<std::string> errors = TakeErrors();
  // Two sets and a delete have failed by now, yet only the change from saving to not saving is
  // reported.
  ASSERT_EQ(errors.size(), 1u) << "one line when saving starts failing";
  EXPECT_NE(errors[0].find("cannot save"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find(StoreFile().string()), std::string::npos) << errors[0];
  EXPECT_TRUE(store->SavingFails());
  EXPECT_EQ(store->GetInt("PLAYER_BALANCE", -1), 2) << "the game plays on with what it was told it has";
  EXPECT_FALSE(store->HasKey("NAME"));

  store->RetryUnsavedWrites();
  EXPECT_TRUE(TakeErrors().empty()) << "still failing, and said so already";
  RawDatabase(StoreFile()).Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value)");
  store->RetryUnsavedWrites();
  // The recovery is logged at Error level too, or TakeErrors would not return it.
  errors = TakeErrors();
  ASSERT_EQ(errors.size(), 1u) << "one line when it works again";
  EXPECT_NE(errors[0].find("saves again"), std::string::npos) << errors[0];
  EXPECT_FALSE(store->SavingFails());
  // Read through a new connection, which sees the file and not the values the first store kept in
  // memory.
  EXPECT_EQ(OpenStore()->GetInt("PLAYER_BALANCE", -1), 2);
}

// Runs `play` in a child process whose files may not grow past their present size, as on a full
// disk, and returns its exit status. The child's writes fail for real, with SQLite's "database or
// disk is full", and `play` lifts the limit to see the store recover.
int RunOnAFullDisk(const fs::path& dataDir, int (*play)(const fs::path& dataDir)) {
  const pid_t pid = fork();
  if (pid == 0) {
    std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead of killing us
    // The child has its own copies of the listener and the limits, so nothing play changes reaches
    // the parent. The status is 0 for success, the code from play for a failed step, and -1 if a
    // signal ended the child.
    _exit(play(dataDir));
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void LimitFileSizes(rlim_t bytes) {
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  // Lowers only the soft limit. The hard limit stays as it was, and a process may raise its soft
  // limit again up to that.
  limit.rlim_cur = bytes;
  setrlimit(RLIMIT_FSIZE, &limit);
}

// Exit codes say which expectation failed.
int PlayUntilTheDiskFillsAndFrees(const fs::path& dataDir) {
  std::vector<std::string> errors;
  Log::SetListener([&](LogLevel level, std::string_view message) {
    if (level == LogLevel::Error) errors.emplace_back(message);
  });
  const std::unique_ptr<PrefStore> store = PrefStore::Open(dataDir);
  // A first write while there is still room, so the sizes measured next belong to files already in
  // use.
  store->SetFloat("PLAYER_BALANCE", 80.0f);
  std::error_code ignored;
  // The limit applies to each file separately. Using the larger size means that the bigger of the
  // two cannot grow by a single byte.
  LimitFileSizes(std::max(fs::file_size(dataDir / "prefs.sqlite3-wal", ignored),
                          fs::file_size(dataDir / "prefs.sqlite3", ignored)));
  {
    // The failure comes to light when the transaction ends at the closing brace. Both values must
    // then stay in memory, unlike in a transaction with a refused value, which is dropped as a
    // whole.
    const PrefTransaction payout(store.get());
    store->SetFloat("PLAYER_BALANCE", 500.0f);
    store->SetInt("ROUNDS", 3);
  }
  if (!store->SavingFails() || errors.size() != 1 || errors[0].find("cannot save") == std::string::npos) return 1;
  // Replaces the 500 that is still waiting to be saved. The retry runs under the limit, so it must
  // fail without a second log entry and without losing either value.
  store->SetFloat("PLAYER_BALANCE", 650.0f);
  store->RetryUnsavedWrites();
  if (store->GetFloat("PLAYER_BALANCE") != 650.0f || store->GetInt("ROUNDS") != 3 || errors.size() != 1) return 2;
  // From here there is room again, and a single retry has to write everything that waited.
  LimitFileSizes(RLIM_INFINITY);
  store->RetryUnsavedWrites();
  if (store->SavingFails() || errors.size() != 2 || errors[1].find("saves again") == std::string::npos) return 3;
  return 0;
}

TEST_F(PrefStoreTest, AFullDiskKeepsProgressInMemoryAndWritesItOnceThereIsRoom) {
  // This store is closed before the fork, so the child starts without an open connection.
  OpenStore()->SetFloat("PLAYER_BALANCE", 1.0f);
  EXPECT_EQ(RunOnAFullDisk(_dataDir, PlayUntilTheDiskFillsAndFrees), 0);
  const std::unique_ptr<PrefStore> store = OpenStore();
  // The parent opened the file afresh, so 650 shows that the newest value was written and neither
  // the 500 nor the original 1.
  EXPECT_EQ(store->GetFloat("PLAYER_BALANCE"), 650.0f);
  EXPECT_EQ(store->GetInt("ROUNDS"), 3);
}

TEST_F(PrefStoreTest, NonFiniteFloatsAreRefusedAndTheStoredValueKept) {
  const std::unique_ptr<PrefStore> store = OpenStore();
  store->SetFloat("LAST_PLAYED_EPOCH", 1.5f);
  for (const float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity()}) {
    SCOPED_TRACE(bad);
    // SQLite stores a NaN as NULL, and an infinite value reads back as the default, so letting any
    // of these through would lose the 1.5.
    store->SetFloat("LAST_PLAYED_EPOCH", bad);
    EXPECT_EQ(store->GetFloat("LAST_PLAYED_EPOCH"), 1.5f);
    const std::vector<std::string> errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("could not save \"LAST_PLAYED_EPOCH\""), std::string::npos) << errors[0];
  }
}

TEST_F(PrefStoreTest, TransactionCommitsItsWritesTogetherWhenTheOutermostEnds) {
  {
    const std::unique_ptr<PrefStore> store = OpenStore();
    store->SetFloat("PLAYER_BALANCE", 100.0f);
    {
      const PrefTransaction purchase(store.get());
      store->SetFloat("PLAYER_BALANCE", 0.0f);
      {
        const PrefTransaction upgrade(store.get());
        store->SetFloat("HEIGHTSPEC_VALUE", 30.0f);
        store->SetFloat("HEIGHTCOST", 117.0f);
      }
      EXPECT_TRUE(store->InTransaction()) << "an inner transaction does not commit on its own";
      // Another connection still sees the state from before the purchase.
      const std::unique_ptr<PrefStore> other = OpenStore();
      EXPECT_EQ(other->GetFloat("PLAYER_BALANCE"), 100.0f);
      EXPECT_FALSE(other->HasKey("HEIGHTCOST"));
      // The same key gives 100 through the other connection and 0 here, because the transaction is
      // still open. The other store is destroyed before the purchase commits.
      EXPECT_EQ(store->GetFloat("PLAYER_BALANCE"), 0.0f) << "the writer reads its own writes";
    }
    // The outer transaction ended at the brace above, which is where all three writes were
    // committed.
    EXPECT_FALSE(store->InTransaction());
  }
  const std::unique_ptr<PrefStore> reopened = OpenStore();
  EXPECT_EQ(reopened->GetFloat("PLAYER_BALANCE"), 0.0f);
  EXPECT_EQ(reopened->GetFloat("HEIGHTSPEC_VALUE"), 30.0f);
  EXPECT_EQ(reopened->GetFloat("HEIGHTCOST"), 117.0f);
}

TEST_F(PrefStoreTest, OneFailedWriteDropsTheWholeTransaction) {
  const std::unique_ptr<PrefStore> store = OpenStore();
  store->SetFloat("PLAYER_BALANCE", 100.0f);
  store->SetFloat("HEIGHTCOST", 100.0f);
  {
    const PrefTransaction purchase(store.get());
    store->SetFloat("PLAYER_BALANCE", 0.0f);
    // An infinite price is refused like any non-finite float, and inside a transaction that one
    // refusal condemns the writes before and after it as well.
    store->SetFloat("HEIGHTCOST", std::numeric_limits<float>::infinity());
    store->SetFloat("HEIGHTSPEC_VALUE", 30.0f);  // after the failure: must not land on its own
  }
  // Read from the same store, so the values written inside the transaction must be gone from its
  // own view and not just from the file.
  EXPECT_EQ(store->GetFloat("PLAYER_BALANCE"), 100.0f);
  EXPECT_EQ(store->GetFloat("HEIGHTCOST"), 100.0f);
  EXPECT_FALSE(store->HasKey("HEIGHTSPEC_VALUE"));
  const std::vector<std::string> errors = TakeErrors();
  // One entry for the refused value when it was set, then one for the transaction when it ended.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("could not save \"HEIGHTCOST\""), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("dropped"), std::string::npos) << errors[1];

  // The next operation starts clean.
  {
    const PrefTransaction next(store.get());
    store->SetFloat("PLAYER_BALANCE", 5.0f);
  }
  EXPECT_EQ(OpenStore()->GetFloat("PLAYER_BALANCE"), 5.0f);
}

TEST_F(PrefStoreTest, TransactionOnNoStoreDoesNothing) {
  // Null is an accepted argument, so code without a store can use the same scope. The destructor
  // at the end of the test has to cope with it too.
  const PrefTransaction nothing(nullptr);
  SUCCEED();
}

// Runs `check` in a child that may read the data dir but not write it, and returns its exit status.
// Root ignores file modes, so there the child gives up root for "nobody" instead.
int RunWithoutWriteAccess(const fs::path& root, const fs::path& dataDir, int (*check)(const fs::path&)) {
  // mkdtemp makes the directory accessible to its owner alone, so without this the child could not
  // even reach the data dir after changing its user.
  fs::permissions(root, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                            fs::perms::others_exec);
  fs::permissions(dataDir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                               fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  const pid_t pid = fork();
  if (pid == 0) {
    constexpr uid_t kNobody = 65534;
    // The group has to go first: once the user is no longer root, the process has no right to
    // change its group.
    if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) {
      // Well away from the codes 1 to 3 of the check, so a failure to drop root is not mistaken
      // for a failed expectation.
      _exit(100);
    }
    _exit(check(dataDir));
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // Given back whatever the child reported, as the test still opens the store normally and
  // TearDown has to delete the directory.
  fs::permissions(dataDir, fs::perms::owner_all, fs::perm_options::add);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Exit codes say which expectation failed.
int PlayReadOnlySave(const fs::path& dataDir) {
  int warnings = 0;
  int errors = 0;
  bool warnedAboutSaving = false;
  Log::SetListener([&](LogLevel level, std::string_view message) {
    warnings += level == LogLevel::Warning ? 1 : 0;
    errors += level == LogLevel::Error ? 1 : 0;
    warnedAboutSaving = warnedAboutSaving || message.find("progress will not be saved") != std::string_view::npos;
  });
  const std::unique_ptr<PrefStore> store = PrefStore::Open(dataDir);
  if (store->GetFloat("PLAYER_BALANCE") != 5000.0f || store->GetFloat("HEIGHTSPEC_VALUE") != 70.0f) return 1;
  // Exactly one warning, and it must say that progress will not be saved. An error would be wrong
  // here, as the save itself can be read.
  if (warnings != 1 || errors != 0 || !warnedAboutSaving) return 2;
  store->SetFloat("PLAYER_BALANCE", 1.0f);  // kept for the session
  // The write counts for this session only, and it must not be reported as a failure, since the
  // player was told at the start.
  if (store->GetFloat("PLAYER_BALANCE") != 1.0f || errors != 0) return 3;
  return 0;
}

TEST_F(PrefStoreTest, SaveInADirectoryTheGameMayOnlyReadIsPlayedAndNotWritten) {
  {
    const std::unique_ptr<PrefStore> store = OpenStore();
    store->SetFloat("PLAYER_BALANCE", 5000.0f);
    store->SetFloat("HEIGHTSPEC_VALUE", 70.0f);
  }
  const std::string before = ReadBytes(StoreFile());
  EXPECT_EQ(RunWithoutWriteAccess(_root, _dataDir, PlayReadOnlySave), 0);
  // Byte for byte the same, so neither the opening nor the 1.0f set by the child touched the file.
  EXPECT_EQ(ReadBytes(StoreFile()), before);
  EXPECT_EQ(OpenStore()->GetFloat("PLAYER_BALANCE"), 5000.0f);
}

}  // namespace
}  // namespace jg
