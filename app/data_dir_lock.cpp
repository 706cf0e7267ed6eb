#include "app/data_dir_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/core/pref_store.h"

namespace jg {
namespace {

int OpenLockFile(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd >= 0) {
    return fd;
  }
  // A directory we may only read still takes a lock on a file already there: flock needs no write.
  return ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
}

// Only a store already there: a new one is made by the store itself, after this lock is taken.
// Non-blocking: a FIFO in the store's place must not hold the start up (the store refuses it later).
int OpenStoreFile(const std::filesystem::path& path) {
  return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
}

bool TryLock(int fd) {
  int result = 0;
  do {
    result = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  return result == 0;
}

}  // namespace

DataDirLock::DataDirLock(const std::filesystem::path& dataDir) : _filePath(dataDir / kFileName) {
  _fd = OpenLockFile(_filePath);
  if (_fd < 0) {
    return;
  }
  if (TryLock(_fd)) {
    _state = LockStore(dataDir / PrefStore::kFileName) ? State::Held : State::Busy;
    return;
  }
  _state = errno == EWOULDBLOCK ? State::Busy : State::Unavailable;
  ::close(_fd);
  _fd = -1;
}

// False only when another game holds the store file; a store that cannot be opened here (a folder,
// no permission) is the store's own business.
bool DataDirLock::LockStore(const std::filesystem::path& storeFile) {
  _storeFd = OpenStoreFile(storeFile);
  if (_storeFd < 0) {
    return true;
  }
  struct stat status {};
  if (::fstat(_storeFd, &status) == 0 && S_ISREG(status.st_mode) && !TryLock(_storeFd) && errno == EWOULDBLOCK) {
    std::error_code ignored;
    _busyStore = std::filesystem::weakly_canonical(storeFile, ignored);
    return false;
  }
  return true;
}

DataDirLock::~DataDirLock() {
  if (_storeFd >= 0) {
    ::close(_storeFd);
  }
  if (_fd >= 0) {
    ::close(_fd);  // closing the last descriptor releases the lock
  }
}

}  // namespace jg
