/*
 * Reads a whole file into memory under a size cap, reporting each refusal as a Failure with a
 * sentence ending. The descriptor is opened first, then its type and reported size are checked,
 * and only then is the content read. The reported size is just a starting guess: the loop reads
 * until end of file and enforces the cap itself.
 */
#include "platform/core/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace jg {
namespace {

// Owns the descriptor so that every early return closes it; copying is deleted because two owners
// would close it twice.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int Get() const { return fd_; }

 private:
  int fd_;
};

Failure<std::string> Refused(std::string problem) { return {std::move(problem)}; }

std::string ErrnoText(int error) { return std::generic_category().message(error); }

}  // namespace

std::string DescribeByteCount(std::size_t bytes) {
  constexpr std::size_t kMiB = 1024 * 1024;
  // Only exact multiples use MiB, so 1572864 stays "1572864 bytes" instead of being rounded.
  if (bytes >= kMiB && bytes % kMiB == 0) {
    return std::to_string(bytes / kMiB) + " MiB";
  }
  return std::to_string(bytes) + " bytes";
}

Result<std::string> ReadRegularFile(const std::filesystem::path& file, std::size_t maxBytes) {
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer that never comes.
  const Descriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (fd.Get() < 0) {
    // Saved at once, since building the message may change errno.
    const int error = errno;
    return Refused(error == ENOENT ? "does not exist" : "cannot be opened (" + ErrnoText(error) + ")");
  }
  struct stat status {};
  if (::fstat(fd.Get(), &status) != 0) {
    return Refused("cannot be read (" + ErrnoText(errno) + ")");
  }
  if (S_ISDIR(status.st_mode)) {
    return Refused("is a folder, not a file");
  }
  if (!S_ISREG(status.st_mode)) {
    return Refused("is not a regular file");
  }
  if (static_cast<std::size_t>(status.st_size) > maxBytes) {
    return Refused("is larger than " + DescribeByteCount(maxBytes));
  }
  std::string text(static_cast<std::size_t>(status.st_size), '\0');
  std::size_t filled = 0;
  // The file may grow while it is read; one byte past the cap is enough to know it is too large.
  for (;;) {
    // A full buffer does not prove the end was reached, so it grows and reads again. With a
    // 100-byte file and a cap of 1000 it grows to 1001, the next read returns 0, and the text is
    // trimmed back to 100.
    if (filled == text.size()) {
      if (text.size() > maxBytes) {
        return Refused("is larger than " + DescribeByteCount(maxBytes));
      }
      text.resize(std::min(maxBytes + 1, std::max<std::size_t>(text.size() * 2, 4096)));
    }
    const ssize_t count = ::read(fd.Get(), text.data() + filled, text.size() - filled);
    // A signal interrupted the read before any data arrived; trying again loses nothing.
    if (count < 0 && errno == EINTR) {
      continue;
    }
    if (count < 0) {
      return Refused("cannot be read (" + ErrnoText(errno) + ")");
    }
    if (count == 0) {
      break;
    }
    filled += static_cast<std::size_t>(count);
  }
  if (filled > maxBytes) {
    return Refused("is larger than " + DescribeByteCount(maxBytes));
  }
  text.resize(filled);
  return text;
}

}  // namespace jg
