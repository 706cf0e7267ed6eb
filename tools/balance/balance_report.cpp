/*
 * Condenses played sessions into text for people, spreadsheets and gnuplot. The CSV writer prints
 * the rows as they are, while the chart data and the summary reduce values across the sessions of
 * a tuning to quartiles through SpreadOf. The chart data and GnuplotScript are two halves of one
 * contract: the script addresses tunings by block position and values by column number, so both
 * need the same tunings in the same order, and a change to the columns must be made in both.
 */
#include "tools/balance/balance_report.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <numeric>
#include <optional>
#include <sstream>

namespace jg::balance {
namespace {

int TotalLevels(const RoundRow& row) { return std::accumulate(row.levels.begin(), row.levels.end(), 0); }

// A CSV field: quoted when it holds a separator, a quote or a line break.
std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\n\r") == std::string::npos) {
    return text;
  }
  std::string quoted = "\"";
  for (const char c : text) {
    quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  }
  return quoted + "\"";
}

// Ten significant digits without trailing zeros: 0.5 stays "0.5", while 12345678901 turns into
// "1.23456789e+10".
std::string Number(double value) {
  std::ostringstream text;
  text << std::setprecision(10) << value;
  return text.str();
}

// The first round after which `reached` holds, per session that got there.
template <class Test>
std::vector<double> RoundsUntil(const Tuning& tuning, Test reached) {
  // A session that never passes the test adds no entry, so the result can be shorter than the list
  // of sessions.
  std::vector<double> rounds;
  for (const Session& session : tuning.sessions) {
    for (const RoundRow& row : session.result.rounds) {
      if (reached(row)) {
        rounds.push_back(static_cast<double>(row.round));
        break;
      }
    }
  }
  return rounds;
}

// The median covers just the sessions that got there, which is why the text also gives their
// number out of `sessions`. With 3 of 10 present, the other 7 do not pull the median up.
std::string MedianText(const std::vector<double>& values, std::size_t sessions) {
  if (values.empty()) {
    return "not reached";
  }
  const Spread spread = SpreadOf(values);
  std::ostringstream text;
  text << "median " << Number(spread.median) << " (quartiles " << Number(spread.lower) << "-" << Number(spread.upper)
       << "), reached by " << values.size() << " of " << sessions << " sessions";
  return text.str();
}

void WriteTuningSummary(const Tuning& tuning, std::int64_t rounds, std::ostream& out) {
  std::size_t finished = 0;
  double seconds = 0.0;
  double take = 0.0;
  double videoIncome = 0.0;
  int interstitials = 0;
  int videos = 0;
  int revives = 0;
  for (const Session& session : tuning.sessions) {
    // A clean exit is not enough: the log must also hold exactly the number of rounds asked for.
    finished += session.finished && static_cast<std::int64_t>(session.result.rounds.size()) == rounds ? 1 : 0;
    // Play time runs to the last logged frame, so time spent between rounds counts as well, unlike
    // in the rows' roundSeconds.
    seconds += static_cast<double>(session.result.lastFrame) * tuning.frameSeconds;
    for (const RoundRow& row : session.result.rounds) {
      take += row.take;
      videoIncome += row.videoIncome;
      interstitials += row.interstitials;
      videos += row.videosWatched;
      revives += row.revives;
    }
  }
  const std::size_t sessions = tuning.sessions.size();
  out << "tuning: " << tuning.label << "\n";
  out << "  sessions: " << sessions << " (" << finished << " played all " << rounds << " rounds)\n";
  out << "  rounds to the first upgrade: "
      << MedianText(RoundsUntil(tuning, [](const RoundRow& row) { return TotalLevels(row) > 0; }), sessions) << "\n";
  out << "  rounds to 10 levels: "
      << MedianText(RoundsUntil(tuning, [](const RoundRow& row) { return TotalLevels(row) >= 10; }), sessions) << "\n";
  // 600 seconds are ten minutes; multiplying and dividing by 100 around the rounding keeps two
  // decimals. 5 interstitials in 700 s give 4.2857, printed as 4.29. Without any play time a dash
  // avoids the division by zero.
  out << "  interstitials per 10 minutes: "
      << (seconds > 0.0 ? Number(std::round(interstitials * 600.0 / seconds * 100.0) / 100.0) : "-") << " ("
      << interstitials << " in " << Number(std::round(seconds)) << " s of play)\n";
  // Scaling by 1000 and then dividing by 10 gives a percentage with one decimal: 50 out of 150 is
  // 0.3333, then 333, then 33.3 %.
  out << "  share of income from videos: "
      << (take > 0.0 ? Number(std::round(videoIncome / take * 1000.0) / 10.0) + " %" : "-") << "\n";
  out << "  rewarded videos watched: " << videos << ", revives: " << revives << "\n";
}

}  // namespace

Spread SpreadOf(std::vector<double> values) {
  if (values.empty()) {
    return {};
  }
  // The interpolation below needs ascending order. The vector was taken by value, so the caller's
  // order is left alone.
  std::sort(values.begin(), values.end());
  const auto at = [&values](double fraction) {
    // The rank is a position between 0 and the last index, and its fractional part weighs the two
    // neighbours. For 10, 20, 30, 40 the lower quartile has rank 0.75 and is 17.5, the median has
    // rank 1.5 and is 25, and the upper quartile has rank 2.25 and is 32.5.
    const double rank = fraction * static_cast<double>(values.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(rank));
    // With a single value the next index would lie past the end; the clamp makes both neighbours
    // that value.
    const std::size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (values[above] - values[below]) * (rank - static_cast<double>(below));
  };
  return {at(0.25), at(0.5), at(0.75)};
}

void WriteRoundsCsv(const std::vector<Tuning>& tunings, std::ostream& out) {
  out << "tuning,seed,round,take,balance";
  // The columns take their names from kStats, while the rows below print the arrays by position.
  // The header and the row loops must keep the same order: purchases first, then levels.
  for (const std::string_view stat : kStats) {
    out << ",purchases_" << stat;
  }
  for (const std::string_view stat : kStats) {
    out << ",level_" << stat;
  }
  out << ",videos_watched,interstitials,revives,round_seconds,glide_seconds\n";
  for (const Tuning& tuning : tunings) {
    for (const Session& session : tuning.sessions) {
      for (const RoundRow& row : session.result.rounds) {
        out << CsvField(tuning.label) << ',' << session.seed << ',' << row.round << ',' << Number(row.take) << ','
            << Number(row.balance);
        for (const int purchases : row.purchases) {
          out << ',' << purchases;
        }
        for (const int level : row.levels) {
          out << ',' << level;
        }
        out << ',' << row.videosWatched << ',' << row.interstitials << ',' << row.revives << ','
            << Number(row.roundSeconds) << ',' << Number(row.glideSeconds) << '\n';
      }
    }
  }
}

void WriteChartData(const std::vector<Tuning>& tunings, std::int64_t rounds, std::ostream& out) {
  for (const Tuning& tuning : tunings) {
    out << "# " << tuning.label << "\n# round balance_q1 balance_median balance_q3 levels_q1 levels_median levels_q3\n";
    for (std::int64_t round = 1; round <= rounds; ++round) {
      std::vector<double> balances;
      std::vector<double> levels;
      for (const Session& session : tuning.sessions) {
        // A session that ended earlier drops out of the later rounds, so their quartiles may rest
        // on fewer sessions. The index below relies on the rows being stored in round order
        // without gaps, round 1 at index 0.
        if (static_cast<std::int64_t>(session.result.rounds.size()) >= round) {
          const RoundRow& row = session.result.rounds[static_cast<std::size_t>(round - 1)];
          balances.push_back(row.balance);
          levels.push_back(TotalLevels(row));
        }
      }
      // A round that no session reached gets no line; SpreadOf would otherwise report zeros that
      // look like real balances.
      if (balances.empty()) {
        continue;
      }
      const Spread balance = SpreadOf(balances);
      const Spread level = SpreadOf(levels);
      out << round << ' ' << Number(balance.lower) << ' ' << Number(balance.median) << ' ' << Number(balance.upper)
          << ' ' << Number(level.lower) << ' ' << Number(level.median) << ' ' << Number(level.upper) << '\n';
    }
    out << "\n\n";  // gnuplot's separator between data sets, reached with `index`
  }
}

void WriteSummary(const std::vector<Tuning>& tunings, std::int64_t rounds, std::ostream& out) {
  for (const Tuning& tuning : tunings) {
    WriteTuningSummary(tuning, rounds, out);
  }
}

// Returns the script as text without running it or touching either path. The data file has to hold
// what WriteChartData wrote for the same `tunings`.
std::string GnuplotScript(const std::vector<Tuning>& tunings, const std::filesystem::path& data,
                          const std::filesystem::path& png) {
  static const char* const kColors[] = {"#2f6fe0", "#e2448c", "#10a36b", "#d48806"};
  // Paths go in as gnuplot strings: single-quoted, where only a quote needs doubling.
  const auto quoted = [](const std::string& text) {
    std::string result = "'";
    for (const char c : text) {
      result += c == '\'' ? std::string("''") : std::string(1, c);
    }
    return result + "'";
  };
  std::ostringstream script;
  script << "set terminal pngcairo size 1200,900 font 'DejaVu Sans,11'\n"
         << "set output " << quoted(png.string()) << "\n"
         << "set multiplot layout 2,1 title 'Median and quartiles across sessions'\n"
         << "set grid\nset key left top\nset xlabel 'round'\n";
  // Draws one of the two stacked plots. The three numbers are columns of the chart data, where
  // column 1 is the round. Each tuning adds a shaded band from lower to upper and a line for the
  // median, both read from block `i`.
  const auto panel = [&](const char* title, int lower, int median, int upper) {
    script << "set ylabel " << quoted(title) << "\nplot ";
    for (std::size_t i = 0; i < tunings.size(); ++i) {
      // Colours repeat after the fourth tuning, so the fifth shares the first one's.
      const char* color = kColors[i % std::size(kColors)];
      script << (i == 0 ? "" : ", ") << quoted(data.string()) << " index " << i << " using 1:" << lower << ":" << upper
             << " with filledcurves fs transparent solid 0.2 noborder lc rgb '" << color << "' title "
             << quoted(tunings[i].label + " quartiles") << ", " << quoted(data.string()) << " index " << i
             << " using 1:" << median << " with linespoints lw 2 pt 7 ps 0.6 lc rgb '" << color << "' title "
             << quoted(tunings[i].label + " median");
    }
    script << "\n";
  };
  // Columns 2 to 4 hold the balance quartiles and 5 to 7 those of the total levels, in the order
  // WriteChartData prints them.
  panel("balance after payout", 2, 3, 4);
  panel("upgrade levels in all", 5, 6, 7);
  script << "unset multiplot\n";
  return script.str();
}

}  // namespace jg::balance
