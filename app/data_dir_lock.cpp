#include "app/data_dir_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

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

}  // namespace

DataDirLock::DataDirLock(const std::filesystem::path& dataDir) : _filePath(dataDir / kFileName) {
  _fd = OpenLockFile(_filePath);
  if (_fd < 0) {
    return;
  }
  int result = 0;
  do {
    result = ::flock(_fd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result == 0) {
    _state = State::Held;
    return;
  }
  _state = errno == EWOULDBLOCK ? State::Busy : State::Unavailable;
  ::close(_fd);
  _fd = -1;
}

DataDirLock::~DataDirLock() {
  if (_fd >= 0) {
    ::close(_fd);  // closing the last descriptor releases the lock
  }
}

}  // namespace jg
