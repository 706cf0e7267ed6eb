#pragma once
// DataDirLock: one game per data directory. Two games on one directory would each load the balance,
// spend it and write it back, and their ledgers would mix. The lock is an advisory flock on
// <data-dir>/jellyglide.lock, held for the whole run; the kernel lets go of it when the process ends,
// however it ends, so a killed game never locks the next one out.

#include <filesystem>

namespace jg {

class DataDirLock {
 public:
  enum class State {
    Held,         // this game has the directory to itself
    Busy,         // another game holds it
    Unavailable,  // no lock file can be made or opened (a directory the game may only read)
  };

  explicit DataDirLock(const std::filesystem::path& dataDir);
  DataDirLock(const DataDirLock&) = delete;
  DataDirLock& operator=(const DataDirLock&) = delete;
  ~DataDirLock();

  State GetState() const { return _state; }
  const std::filesystem::path& FilePath() const { return _filePath; }

  static constexpr const char* kFileName = "jellyglide.lock";

 private:
  std::filesystem::path _filePath;
  int _fd = -1;
  State _state = State::Unavailable;
};

}  // namespace jg
