#pragma once
// Runs the real game binary and collects what it printed, for end-to-end tests.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace jg::testing {

struct GameRun {
  int exitCode = -1;
  std::string output;  // stdout and stderr together
};

// `environment` is put before the command, e.g. "env -u DISPLAY".
inline GameRun RunGame(const std::vector<std::string>& arguments, const std::string& environment = "") {
  std::string command = environment + " " JG_TEST_BINARY;
  for (const std::string& argument : arguments) {
    command += " '" + argument + "'";
  }
  command += " 2>&1";
  GameRun run;
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) {
    return run;
  }
  char buffer[4096];
  while (const std::size_t count = std::fread(buffer, 1, sizeof buffer, pipe)) {
    run.output.append(buffer, count);
  }
  const int status = ::pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// The world clock of the tests' headless runs: 2026-01-01 00:00:00 UTC.
inline constexpr const char* kStartTime = "1767225600";
inline constexpr const char* kSeed = "1";

// A headless run that repeats: --headless, a fixed seed and the fixed world clock before `arguments`,
// the seed and the clock only where the arguments do not name their own.
inline GameRun RunHeadless(std::vector<std::string> arguments, const std::string& environment = "") {
  const auto names = [&arguments](const char* option) {
    return std::find(arguments.begin(), arguments.end(), option) != arguments.end();
  };
  std::vector<std::string> full = {"--headless"};
  if (!names("--seed")) full.insert(full.end(), {"--seed", kSeed});
  if (!names("--start-time")) full.insert(full.end(), {"--start-time", kStartTime});
  full.insert(full.end(), arguments.begin(), arguments.end());
  return RunGame(full, environment);
}

// A fresh directory removed again when the test ends.
class TempDir {
 public:
  TempDir() {
    path_ = std::filesystem::temp_directory_path() /
            ("jellyglide-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

 private:
  static inline int counter_ = 0;
  std::filesystem::path path_;
};

}  // namespace jg::testing
