#pragma once
// The game's command line: what to run, where its files live, and the headless test hooks.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/result.h"

namespace jg {

// The process environment the command line depends on, passed in so tests never touch the real one.
struct Environment {
  std::optional<std::string> home;
  std::optional<std::string> xdgDataHome;

  static Environment FromProcess();
};

struct ScreenshotRequest {
  std::int64_t frame = 0;
  std::filesystem::path path;

  bool operator==(const ScreenshotRequest&) const = default;
};

struct CommandLineOptions {
  bool headless = false;
  std::optional<std::int64_t> frames;  // quit after this frame
  double dt = 1.0 / 60.0;              // fixed frame time of headless runs, in seconds
  std::optional<std::uint64_t> seed;   // absent: the caller seeds from the clock
  std::filesystem::path dataDir;       // the caller creates it
  std::optional<std::filesystem::path> settingsFile;
  std::optional<std::filesystem::path> logFile;
  std::optional<std::filesystem::path> statsFile;  // one CSV row of figures per frame
  int screenWidth = 1080;
  int screenHeight = 1920;
  bool screenGiven = false;  // --screen was on the command line: the window keeps that size if it fits
  bool devBuild = false;
  std::optional<std::filesystem::path> inputFile;   // scripted play
  std::optional<std::filesystem::path> recordFile;  // where the input played is written as a script
  bool autoplay = false;                            // the game plays itself
  std::optional<std::int64_t> rounds;               // with autoplay: quit after this many finished rounds
  std::vector<ScreenshotRequest> screenshots;
  // Headless: the world clock's start, in seconds since 1970 UTC; absent: the real clock at start.
  std::optional<std::int64_t> startTime;
};

// A command line that does not start the game: help, version, or a usage error.
struct CommandLineExit {
  int exitCode = 0;
  // Help, version or the one-line error to print before exiting; never ends in a newline.
  std::string message;
};

// Exit code for a command line that cannot be run, as usual for usage errors.
inline constexpr int kUsageExitCode = 2;
// The run started but quit because no remote configuration could be loaded.
inline constexpr int kNoConfigurationExitCode = 3;

// The options to run with, or how to exit instead.
Result<CommandLineOptions, CommandLineExit> ParseCommandLine(int argc, const char* const* argv, const Environment& env);

}  // namespace jg
