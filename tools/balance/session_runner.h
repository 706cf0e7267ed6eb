#pragma once
// SessionRunner: plays autoplay sessions as child processes of the game, as many at once as asked,
// each in a fresh data folder of its own with its log in a file beside it.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tools/balance/balance_report.h"

namespace jg::balance {

// Every session's world clock starts here unless the plan says otherwise (2026-01-01 00:00:00 UTC),
// so the same plan plays the same sessions on any day.
inline constexpr std::int64_t kDefaultStartTime = 1767225600;

struct RunPlan {
  std::filesystem::path game;    // the jellyglide program
  std::filesystem::path folder;  // sessions go into <folder>/seed-<seed>/
  std::vector<std::uint64_t> seeds;
  std::int64_t rounds = 0;
  std::int64_t startTime = kDefaultStartTime;     // the games' --start-time
  std::optional<std::filesystem::path> settings;  // the game's settings file (the tuning)
  int jobs = 1;
};

// Called after every session that ends, with how many have ended.
using Progress = std::function<void(std::size_t ended, std::size_t total)>;

// Sessions in the order of the plan's seeds. Throws std::runtime_error when a game cannot be started.
std::vector<Session> RunSessions(const RunPlan& plan, const Progress& progress);

// The log a session wrote: <folder>/seed-<seed>/session.log
std::filesystem::path SessionLogPath(const std::filesystem::path& folder, std::uint64_t seed);

}  // namespace jg::balance
