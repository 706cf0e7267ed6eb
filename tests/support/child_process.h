#pragma once
// Runs a program as a child of the test, for tests that need to kill it outright or limit what it
// may write. Its standard output comes back line by line; standard error goes where the test's does.

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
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

 private:
  pid_t pid_ = -1;
  std::FILE* output_ = nullptr;
  bool exited_ = false;
  int status_ = 0;
};

// A jellyglide-backend on a free port, with the arguments given after "--port 0", that a test may
// kill outright or run with a limit on the bytes it may write.
class KillableBackend {
 public:
  explicit KillableBackend(const std::vector<std::string>& arguments, ChildLimits limits = {})
      : process_(JG_BACKEND_BINARY, WithFreePort(arguments), limits) {
    const std::string prefix = "listening on http://";
    while (const std::optional<std::string> line = process_.ReadLine()) {
      if (line->starts_with(prefix)) {
        baseUrl_ = line->substr(0, line->size() - 1).substr(std::string("listening on ").size());
        port_ = std::stoi(baseUrl_.substr(baseUrl_.rfind(':') + 1));
        return;
      }
    }
    throw std::runtime_error("jellyglide-backend did not start");
  }

  const std::string& BaseUrl() const { return baseUrl_; }  // without a trailing slash
  int Port() const { return port_; }
  void Kill() {
    process_.Signal(SIGKILL);
    process_.Wait();
  }
  int Stop() {
    process_.Signal(SIGTERM);
    return process_.Wait();
  }

 private:
  static std::vector<std::string> WithFreePort(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"--port", "0"});
    return arguments;
  }

  ChildProcess process_;
  std::string baseUrl_;
  int port_ = 0;
};

}  // namespace jg::testing
