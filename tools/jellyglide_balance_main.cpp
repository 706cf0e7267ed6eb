// jellyglide-balance: plays many autoplay sessions of the game headless, on every core, and reports
// how a tuning plays out: rounds.csv, balance.png (median and quartiles per round) and summary.txt.
// --compare plays the same seeds with a second settings file and draws both in one chart.

#include <CLI/CLI.hpp>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tools/balance/balance_report.h"
#include "tools/balance/session_runner.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace jg::balance;

// The game sits beside this program once installed, and one folder over in a build tree.
fs::path DefaultGamePath() {
  // Finds the game from this program's own location, not from the current directory. If neither
  // candidate exists, the path beside this program is returned anyway, so that main's "no game at"
  // message has a place to name.
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (error) {
    return "jellyglide";
  }
  for (const fs::path& candidate :
       {self.parent_path() / "jellyglide", self.parent_path() / ".." / "app" / "jellyglide"}) {
    if (fs::is_regular_file(candidate)) {
      return candidate;
    }
  }
  return self.parent_path() / "jellyglide";
}

// The label is the file name without its last extension: "tunings/fast.json" becomes "fast". It
// names the tuning in messages and also its folder under "sessions".
std::string LabelOf(const std::optional<fs::path>& settings, const std::string& fallback) {
  return settings ? settings->stem().string() : fallback;
}

void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  // A failed open leaves the stream in a failed state too, so this one check after the write
  // covers both.
  if (!out) {
    throw std::runtime_error("cannot write " + path.string());
  }
}

// gnuplot reads the script from a file; its messages go to our standard error.
bool RunGnuplot(const fs::path& script) {
  // Keeps the text alive that argv points into.
  const std::string scriptPath = script.string();
  char* argv[] = {const_cast<char*>("gnuplot"), const_cast<char*>(scriptPath.c_str()), nullptr};
  pid_t pid = 0;
  // Unlike the game, which is started by path, gnuplot is looked up in PATH.
  if (posix_spawnp(&pid, "gnuplot", nullptr, nullptr, argv, environ) != 0) {
    std::cerr << "jellyglide-balance: gnuplot is missing (scripts/install-deps installs it)\n";
    return false;
  }
  int status = 0;
  // A signal can interrupt the wait before gnuplot has ended; `status` means something only once
  // waitpid has succeeded.
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Takes the plan by value, so setting the folder here leaves the caller's plan as it was for the
// second tuning.
Tuning PlayTuning(RunPlan plan, const std::string& label, const fs::path& out) {
  plan.folder = out / "sessions" / label;
  // The 1/60 has to agree with the frame time ReadSession passes to the parser.
  Tuning tuning{label, {}, 1.0 / 60.0};
  // On a terminal the progress line rewrites itself; in a log file each update is a line of its own.
  const bool terminal = ::isatty(STDERR_FILENO) != 0;
  // RunSessions calls this on the same thread and before it returns, so capturing `label` by
  // reference is enough.
  tuning.sessions = RunSessions(plan, [&label, terminal](std::size_t ended, std::size_t total) {
    std::cerr << (terminal ? "\r" : "") << label << ": " << ended << "/" << total << " sessions played"
              << (terminal ? "" : "\n") << std::flush;
  });
  // The rewritten line has no newline of its own; without this one the next message would continue
  // on it.
  if (terminal) {
    std::cerr << "\n";
  }
  return tuning;
}

}  // namespace

// Exit codes: 0 when every session finished and the chart was drawn, 1 when the results were
// written but a session or the chart failed, 2 for a bad invocation or an exception.
int main(int argc, char** argv) {
  CLI::App app{"jellyglide's balance simulator: autoplay sessions in parallel, a CSV, a chart and a summary"};
  int sessionCount = 0;
  std::vector<std::uint64_t> seeds;
  std::int64_t rounds = 0;
  std::string out;
  std::string settings;
  std::string compare;
  std::string game;
  std::int64_t startTime = kDefaultStartTime;
  // hardware_concurrency may return 0 when the count is unknown, so one job is the minimum.
  int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  auto* sessionsOption =
      app.add_option("--sessions", sessionCount, "sessions to play, seeds 1..N")->check(CLI::Range(1, 100000));
  // Seeds are split at commas, so "3,7,9" plays three sessions, reported in that order. The option
  // cannot be combined with --sessions.
  app.add_option("--seeds", seeds, "the seeds to play instead (a list)")->delimiter(',')->excludes(sessionsOption);
  app.add_option("--rounds", rounds, "rounds per session")->required()->check(CLI::Range(1, 100000));
  app.add_option("--out", out, "folder for rounds.csv, balance.png, summary.txt and the sessions' logs")->required();
  app.add_option("--settings", settings, "the game's settings file for the tuning")->check(CLI::ExistingFile);
  app.add_option("--compare", compare, "a second settings file, played with the same seeds")->check(CLI::ExistingFile);
  app.add_option("--jobs", jobs, "games at once (default: one per core)")->check(CLI::Range(1, 1024));
  app.add_option("--start-time", startTime,
                 "where every session's world clock starts, seconds since 1970 UTC "
                 "(default: 2026-01-01 00:00:00)")
      ->check(CLI::Range(std::int64_t{0}, std::int64_t{253402300799}));
  app.add_option("--game", game, "the jellyglide program (default: the one beside this program)");
  try {
    // Parsed by hand instead of with CLI11_PARSE, because the library's own error codes have to
    // become 2.
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // --help is a parse "error" that exits 0; any real one is a bad invocation, code 2 as in the game.
    return app.exit(error) == 0 ? 0 : 2;
  }
  if (seeds.empty()) {
    // The range check on --sessions rejects 0, so 0 here can only mean that neither option was
    // given.
    if (sessionCount == 0) {
      std::cerr << "jellyglide-balance: give --sessions N or --seeds LIST\n";
      return 2;
    }
    for (int seed = 1; seed <= sessionCount; ++seed) {
      seeds.push_back(static_cast<std::uint64_t>(seed));
    }
  }
  try {
    // Made absolute because the path also goes into the games' arguments and the gnuplot script.
    const fs::path outDir = fs::absolute(out);
    fs::create_directories(outDir);
    RunPlan plan;
    plan.game = game.empty() ? DefaultGamePath() : fs::path(game);
    plan.seeds = seeds;
    plan.rounds = rounds;
    plan.startTime = startTime;
    plan.jobs = jobs;
    if (!fs::is_regular_file(plan.game)) {
      std::cerr << "jellyglide-balance: no game at " << plan.game << " (give --game)\n";
      return 2;
    }
    std::vector<Tuning> tunings;
    const std::optional<fs::path> base =
        settings.empty() ? std::nullopt : std::optional<fs::path>(fs::absolute(settings));
    plan.settings = base;
    tunings.push_back(PlayTuning(plan, LabelOf(base, "built-in"), outDir));
    if (!compare.empty()) {
      plan.settings = fs::absolute(compare);
      std::string label = LabelOf(plan.settings, "compare");
      // The two labels must differ, since each names a session folder and StartGame clears a
      // seed's folder before it plays. With a/tuning.json and b/tuning.json the second becomes
      // "tuning-compare"; under the same label it would delete the first tuning's logs.
      if (label == tunings.front().label) {
        label += "-compare";
      }
      tunings.push_back(PlayTuning(plan, label, outDir));
    }

    // All three texts are built in memory before the first file is written, so an exception while
    // building them leaves no partial set of reports behind.
    std::ostringstream csv, data, summary;
    WriteRoundsCsv(tunings, csv);
    WriteChartData(tunings, rounds, data);
    WriteSummary(tunings, rounds, summary);
    WriteFile(outDir / "rounds.csv", csv.str());
    WriteFile(outDir / "balance.dat", data.str());
    WriteFile(outDir / "summary.txt", summary.str());
    WriteFile(outDir / "balance.gp", GnuplotScript(tunings, outDir / "balance.dat", outDir / "balance.png"));
    // Has to come after the writes above, as gnuplot reads both the script and balance.dat from
    // disk. A failed chart does not stop the run: the summary is still printed, without
    // balance.png in the list of written files.
    const bool charted = RunGnuplot(outDir / "balance.gp");
    std::cout << summary.str() << "wrote " << (outDir / "rounds.csv").string() << ", "
              << (outDir / "summary.txt").string() << (charted ? ", " + (outDir / "balance.png").string() : "") << "\n";
    bool allPlayed = true;
    // Sessions that ended badly were passed to the report writers along with the rest; here each
    // is named with its log, and one is enough to turn the exit code into 1.
    for (const Tuning& tuning : tunings) {
      for (const Session& session : tuning.sessions) {
        if (!session.finished) {
          std::cerr << "jellyglide-balance: the session of seed " << session.seed << " (" << tuning.label
                    << ") did not end cleanly; see " << SessionLogPath(outDir / "sessions" / tuning.label, session.seed)
                    << "\n";
          allPlayed = false;
        }
      }
    }
    return charted && allPlayed ? 0 : 1;
  } catch (const std::exception& error) {
    std::cerr << "jellyglide-balance: " << error.what() << "\n";
    return 2;
  }
}
