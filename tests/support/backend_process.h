#pragma once
// The jellyglide-backend program in a process of its own, on a free port, so that its exit and its
// memory can be watched from outside and a test may kill it outright or limit the bytes it may
// write. Without a "--db" among its arguments it stores in a fresh SQLite file, removed afterwards.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/child_process.h"

namespace jg::testing {

class BackendProcess {
 public:
  explicit BackendProcess(std::vector<std::string> arguments = {}, ChildLimits limits = {})
      : ownDatabase_(OwnDatabaseUnless(arguments)), process_(JG_BACKEND_BINARY, Complete(arguments), limits) {
    const std::string prefix = "listening on ";
    while (const std::optional<std::string> line = process_.ReadLine()) {
      if (line->starts_with(prefix + "http://")) {
        baseUrl_ = line->substr(prefix.size());
        if (baseUrl_.ends_with('/')) {
          baseUrl_.pop_back();
        }
        port_ = std::stoi(baseUrl_.substr(baseUrl_.rfind(':') + 1));
        return;
      }
    }
    throw std::runtime_error("jellyglide-backend did not start");
  }
  BackendProcess(const BackendProcess&) = delete;
  BackendProcess& operator=(const BackendProcess&) = delete;
  ~BackendProcess() {
    Kill();
    if (ownDatabase_) {
      for (const char* suffix : {"", "-wal", "-shm"}) {
        std::error_code ignored;
        std::filesystem::remove(ownDatabase_->string() + suffix, ignored);
      }
    }
  }

  const std::string& BaseUrl() const { return baseUrl_; }  // without a trailing slash
  int Port() const { return port_; }

  void Kill() {
    process_.Signal(SIGKILL);
    process_.Wait();
  }

  // Sends SIGTERM and waits for the exit; its exit code (-1 when a signal ended it).
  int Stop() {
    process_.Signal(SIGTERM);
    return ExitCodeOf(process_.Wait());
  }

  // Sends SIGTERM and waits for the exit; its exit code, or nothing when the program was still
  // running after `patience` (it is then killed).
  std::optional<int> Terminate(std::chrono::seconds patience) {
    process_.Signal(SIGTERM);
    const std::optional<int> status = process_.WaitFor(patience);
    if (!status) {
      Kill();
      return std::nullopt;
    }
    return ExitCodeOf(*status);
  }

  // "VmRSS" or "VmHWM" of the program, in megabytes.
  double MemoryMegabytes(const std::string& field) const {
    std::ifstream status("/proc/" + std::to_string(process_.Pid()) + "/status");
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

 private:
  static int ExitCodeOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

  static std::optional<std::filesystem::path> OwnDatabaseUnless(const std::vector<std::string>& arguments) {
    if (std::find(arguments.begin(), arguments.end(), "--db") != arguments.end()) {
      return std::nullopt;
    }
    static int counter = 0;
    return std::filesystem::temp_directory_path() /
           ("jellyglide-backend-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".sqlite3");
  }

  std::vector<std::string> Complete(std::vector<std::string> arguments) const {
    arguments.insert(arguments.begin(), {"--port", "0"});
    if (ownDatabase_) {
      arguments.insert(arguments.end(), {"--db", ownDatabase_->string()});
    }
    return arguments;
  }

  std::optional<std::filesystem::path> ownDatabase_;
  ChildProcess process_;
  std::string baseUrl_;
  int port_ = 0;
};

}  // namespace jg::testing
