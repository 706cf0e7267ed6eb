#pragma once
// Runs a program as a child of the test, for tests that need to kill it outright or limit what it
// may write. Its standard output comes back line by line; standard error goes where the test's does.

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace jg::testing {

struct ChildLimits {
  std::optional<rlim_t> maxFileBytes;  // RLIMIT_FSIZE: writes past it fail as on a full disk
};

class ChildProcess {
 public:
  ChildProcess(const std::string& program, const std::vector<std::string>& arguments, ChildLimits limits = {}) {
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
      throw std::runtime_error("cannot make a pipe");
    }
    pid_ = ::fork();
    if (pid_ < 0) {
      throw std::runtime_error("cannot fork");
    }
    if (pid_ == 0) {
      ::dup2(pipeEnds[1], STDOUT_FILENO);
      ::close(pipeEnds[0]);
      ::close(pipeEnds[1]);
      if (limits.maxFileBytes) {
        const rlimit limit{*limits.maxFileBytes, *limits.maxFileBytes};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG instead of killing
      }
      std::vector<char*> argv;
      argv.push_back(const_cast<char*>(program.c_str()));
      for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
      }
      argv.push_back(nullptr);
      ::execv(program.c_str(), argv.data());
      ::_exit(127);
    }
    ::close(pipeEnds[1]);
    output_ = ::fdopen(pipeEnds[0], "r");
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess() {
    Signal(SIGTERM);
    Wait();
    if (output_ != nullptr) {
      std::fclose(output_);
    }
  }

  // The next line it printed, without its newline; nothing once it has closed its output.
  std::optional<std::string> ReadLine() {
    std::string line;
    int c = 0;
    while ((c = std::fgetc(output_)) != EOF && c != '\n') {
      line += static_cast<char>(c);
    }
    if (c == EOF && line.empty()) {
      return std::nullopt;
    }
    return line;
  }

  void Signal(int signal) {
    if (pid_ > 0 && !exited_) {
      ::kill(pid_, signal);
    }
  }

  // Its exit status as waitpid tells it.
  int Wait() {
    if (pid_ > 0 && !exited_) {
      ::waitpid(pid_, &status_, 0);
      exited_ = true;
    }
    return status_;
  }

  // Its exit status, or nothing when it is still running after `patience`.
  std::optional<int> WaitFor(std::chrono::milliseconds patience) {
    const auto giveUp = std::chrono::steady_clock::now() + patience;
    while (pid_ > 0 && !exited_) {
      if (::waitpid(pid_, &status_, WNOHANG) == pid_) {
        exited_ = true;
      } else if (std::chrono::steady_clock::now() >= giveUp) {
        return std::nullopt;
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    }
    return status_;
  }

  pid_t Pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  std::FILE* output_ = nullptr;
  bool exited_ = false;
  int status_ = 0;
};

}  // namespace jg::testing
