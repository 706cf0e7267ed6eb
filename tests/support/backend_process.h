#pragma once
// The jellyglide-backend program in a process of its own, on a free port and a fresh database, so
// that its exit and its memory can be watched from outside.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

namespace jg::testing {

class BackendProcess {
 public:
  BackendProcess() {
    database_ = std::filesystem::temp_directory_path() /
                ("jellyglide-backend-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++) + ".sqlite3");
    int out[2];
    if (::pipe(out) != 0) {
      return;
    }
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(out[1], STDOUT_FILENO);
      ::close(out[0]);
      ::close(out[1]);
      ::execl(JG_BACKEND_BINARY, JG_BACKEND_BINARY, "--port", "0", "--db", database_.c_str(), nullptr);
      ::_exit(127);
    }
    ::close(out[1]);
    // The first line names the port; the rest of the output is not read.
    std::FILE* lines = ::fdopen(out[0], "r");
    char line[256] = {};
    if (std::fgets(line, sizeof line, lines) != nullptr) {
      std::sscanf(line, "listening on http://127.0.0.1:%d/", &port_);
    }
    std::fclose(lines);
  }
  BackendProcess(const BackendProcess&) = delete;
  BackendProcess& operator=(const BackendProcess&) = delete;
  ~BackendProcess() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    for (const char* suffix : {"", "-wal", "-shm"}) {
      std::error_code ignored;
      std::filesystem::remove(database_.string() + suffix, ignored);
    }
  }

  int Port() const { return port_; }

  // "VmRSS" or "VmHWM" of the program, in megabytes.
  double MemoryMegabytes(const std::string& field) const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    std::string name;
    double kilobytes = 0.0;
    while (status >> name) {
      if (name == field + ":") {
        status >> kilobytes;
        return kilobytes / 1024.0;
      }
      status.ignore(1 << 16, '\n');
    }
    return -1.0;
  }

  // Sends SIGTERM and waits for the exit; its status, or nothing when the program was still running
  // after `patience` (it is then killed).
  std::optional<int> Terminate(std::chrono::seconds patience) {
    ::kill(pid_, SIGTERM);
    const auto giveUp = std::chrono::steady_clock::now() + patience;
    while (std::chrono::steady_clock::now() < giveUp) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return std::nullopt;
  }

 private:
  static inline int counter_ = 0;
  std::filesystem::path database_;
  pid_t pid_ = -1;
  int port_ = 0;
};

}  // namespace jg::testing
