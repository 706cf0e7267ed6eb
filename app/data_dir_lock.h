#pragma once
// DataDirLock: one game per data directory. Two games on one directory would each load the balance,
// spend it and write it back, and their ledgers would mix. The lock is an advisory flock on
// <data-dir>/jellyglide.lock, held for the whole run; the kernel lets go of it when the process ends,
// however it ends, so a killed game never locks the next one out.
//
// A folder is not the only way to reach a save: two folders whose prefs.sqlite3 link to one file
// would share it. So the store file itself, wherever its links lead, is locked too (flock, which
// does not touch the POSIX locks SQLite takes on the same file).

#include <filesystem>

namespace jg {

class DataDirLock {
 public:
  enum class State {
    Held,         // this game has the directory to itself
    Busy,         // another game holds it, or holds the store file through another folder
    Unavailable,  // no lock file can be made or opened (a directory the game may only read)
  };

  explicit DataDirLock(const std::filesystem::path& dataDir);
  DataDirLock(const DataDirLock&) = delete;
  DataDirLock& operator=(const DataDirLock&) = delete;
  ~DataDirLock();

  State GetState() const { return _state; }
  const std::filesystem::path& FilePath() const { return _filePath; }
  // The store file as its links resolve, when another game holds it through another folder.
  const std::filesystem::path& BusyStore() const { return _busyStore; }

  static constexpr const char* kFileName = "jellyglide.lock";

 private:
  bool LockStore(const std::filesystem::path& storeFile);

  std::filesystem::path _filePath;
  std::filesystem::path _busyStore;
  int _fd = -1;
  int _storeFd = -1;
  State _state = State::Unavailable;
};

}  // namespace jg
