#pragma once
// What the balance simulator writes: the rows of every session as CSV, the medians and quartiles per
// round for the chart, a short summary, and the gnuplot script that draws balance.png.

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "tools/balance/session_log.h"

namespace jg::balance {

struct Session {
  std::uint64_t seed = 0;
  SessionResult result;
  bool finished = false;  // the game ended by itself with exit code 0
};

// One tuning: the sessions played with one settings file (or the built-in tuning).
struct Tuning {
  std::string label;
  std::vector<Session> sessions;
  double frameSeconds = 1.0 / 60.0;
};

struct Spread {
  double lower = 0.0;  // first quartile
  double median = 0.0;
  double upper = 0.0;  // third quartile
};

// Quartiles by linear interpolation between the closest ranks; all zero for no values.
Spread SpreadOf(std::vector<double> values);

void WriteRoundsCsv(const std::vector<Tuning>& tunings, std::ostream& out);
// Per tuning one block: round, balance spread, total levels spread.
void WriteChartData(const std::vector<Tuning>& tunings, std::int64_t rounds, std::ostream& out);
void WriteSummary(const std::vector<Tuning>& tunings, std::int64_t rounds, std::ostream& out);
std::string GnuplotScript(const std::vector<Tuning>& tunings, const std::filesystem::path& data,
                          const std::filesystem::path& png);

}  // namespace jg::balance
