#pragma once
// Runs the real game binary and collects what it printed, for end-to-end tests.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace jg::testing {

struct GameRun {
  int exitCode = -1;
  std::string output;  // stdout and stderr together
};

// Runs a shell command line and collects its output (stdout and stderr together).
inline GameRun RunCommand(const std::string& commandLine) {
  GameRun run;
  std::FILE* pipe = ::popen((commandLine + " 2>&1").c_str(), "r");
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

// `environment` is put before the command, e.g. "env -u DISPLAY"; `program` is the game unless told.
inline GameRun RunGame(const std::vector<std::string>& arguments, const std::string& environment = "",
                       const std::string& program = JG_TEST_BINARY) {
  std::string command = environment + " " + program;
  for (const std::string& argument : arguments) {
    command += " '" + argument + "'";
  }
  return RunCommand(command);
}

// A whole text file; empty when it cannot be read.
inline std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline std::vector<std::string> ReadLines(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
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

// The log lines of a run, leaving out those that name what differs between any two runs: their own
// folder (the data folder, or one holding it and the run's files) and the embedded backend's port.
inline std::vector<std::string> ComparableLines(const std::string& output, const std::string& ownFolder) {
  std::vector<std::string> lines;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);) {
    if (line.find(ownFolder) == std::string::npos && line.find("http://127.0.0.1:") == std::string::npos) {
      lines.push_back(line);
    }
  }
  return lines;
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
