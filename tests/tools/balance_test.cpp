/*
 * Checks the balance tool from the inside out: first the log parser, the statistics and the
 * writers on small hand-made input, then the built program playing real games. The log tests share
 * one two-round text, whose frame numbers times the frame length give every expected duration. The
 * program tests pass each run a temporary directory, require the expected exit code and then read
 * back the files written there. Parsed sessions feed the CSV test too, so a parser change can
 * break expectations in both places.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/run_game.h"
#include "tools/balance/balance_report.h"
#include "tools/balance/session_log.h"
#include "tools/balance/session_runner.h"

namespace jg::balance {
namespace {

// Two rounds as the game logs them (frames at 10 per second to keep the sums easy): a revive and a
// doubled payout in the first, a free upgrade and two purchases in the shop, an interstitial in the second.
constexpr const char* kTwoRounds = R"(0 info jellyglide 0.1.0 starting; data in /tmp/x
10 info Autoplay: tap to start round 1
20 info CanonPlayer StartGlide 
40 info Changing players balance from 80 to 90
50 info RevivePanel awake
60 info QelRvButton OnRewardedReceived
60 info RoundResume
60 info CanonPlayer StartGlide 
80 info ShowCollected
90 info QelRvButton OnRewardedReceived
90 info EndRoundPanel OnRvShown shouldGiveReward = True rewardMultiplier = 2
90 info Changing players balance from 90 to 250
100 info Autoplay: round 1 finished with a balance of 250
110 info QelRvButton OnRewardedReceived
110 info HEIGHT SpecValue AFTER  =  40
120 info Changing players balance from 250 to 150
120 info OFFLINE SpecValue AFTER  =  8
130 info Changing players balance from 150 to 50
130 info HEIGHT SpecValue AFTER  =  50
140 info Autoplay: tap to start round 2
150 info CanonPlayer StartGlide 
170 info ShowCollected
175 info AppLovinInter OnAdDisplayedEvent local-inter-unit  0.0125
180 info Changing players balance from 50 to 1.5E+03
190 info Autoplay: round 2 finished with a balance of 1.5E+03
)";

TEST(SessionLog, ReadsEveryRoundsFiguresFromTheGamesLines) {
  std::istringstream log(kTwoRounds);
  // At 0.1 s a frame, round 1 runs from the tap at frame 10 to the finish at 100, which makes the
  // 9.0 seconds below.
  const SessionResult session = ParseSessionLog(log, 0.1);
  ASSERT_EQ(session.rounds.size(), 2u);
  EXPECT_EQ(session.lastFrame, 190);

  const RoundRow& first = session.rounds[0];
  EXPECT_EQ(first.round, 1);
  // The first balance line moves from 80 and the round ends at 250, so the take is 250 - 80 = 170,
  // with the doubled payout included.
  EXPECT_DOUBLE_EQ(first.take, 170.0) << "from the first balance the session showed";
  EXPECT_DOUBLE_EQ(first.balance, 250.0);
  EXPECT_DOUBLE_EQ(first.videoIncome, 85.0) << "half of a doubled take";
  EXPECT_EQ(first.purchases, (std::array<int, 3>{2, 0, 1})) << "HEIGHT twice, OFFLINE once, in the shop after it";
  // Levels are running totals of purchases, not the SpecValue numbers in the log: 40, 8 and 50
  // must not show up here.
  EXPECT_EQ(first.levels, (std::array<int, 3>{2, 0, 1}));
  EXPECT_EQ(first.videosWatched, 3) << "revive, payout and the free upgrade in the shop";
  EXPECT_EQ(first.revives, 1);
  EXPECT_EQ(first.interstitials, 0);
  EXPECT_DOUBLE_EQ(first.roundSeconds, 9.0);
  EXPECT_DOUBLE_EQ(first.glideSeconds, 5.0) << "20..50 and 60..80: the revive offer is not glide time";

  const RoundRow& second = session.rounds[1];
  // Measured from the 50 left after shopping, not from the 250 that ended round 1: 1500 - 50. The
  // log's 1.5E+03 has to be read as a full number for this to hold.
  EXPECT_DOUBLE_EQ(second.take, 1450.0);
  EXPECT_DOUBLE_EQ(second.videoIncome, 0.0);
  EXPECT_EQ(second.purchases, (std::array<int, 3>{0, 0, 0}));
  // Nothing was bought after round 2, yet the levels carry over from round 1.
  EXPECT_EQ(second.levels, (std::array<int, 3>{2, 0, 1}));
  EXPECT_EQ(second.interstitials, 1);
  EXPECT_DOUBLE_EQ(second.glideSeconds, 2.0);
}

TEST(SessionLog, ARoundCutShortAndLinesOfNoKindAreLeftOut) {
  // Mixes text without a frame number, an empty line, a balance that is not a number and a second
  // round with no finish line. None of them may stop the parser or spoil round 1.
  std::istringstream log(
      "garbage\n\n5 info Autoplay: tap to start round 1\n7 info Changing players balance from x\n"
      "9 info Autoplay: round 1 finished with a balance of 3\n12 info Autoplay: tap to start round 2\n"
      "15 info Quit after frame 15\n");
  const SessionResult session = ParseSessionLog(log, 1.0);
  ASSERT_EQ(session.rounds.size(), 1u) << "round 2 never finished";
  EXPECT_DOUBLE_EQ(session.rounds[0].balance, 3.0);
  EXPECT_DOUBLE_EQ(session.rounds[0].take, 0.0) << "no balance known before the payout";
  // The quit line belongs to no finished round, but its frame still counts as the session's last.
  EXPECT_EQ(session.lastFrame, 15);
}

TEST(BalanceReport, SpreadIsMedianAndQuartiles) {
  struct Case {
    std::vector<double> values;
    Spread expected;
  };
  // Quartiles interpolate between sorted neighbours. For four values the lower one sits at
  // position 0.25 * 3 = 0.75, so 1 + 0.75 * (2 - 1) = 1.75. The five-value case is given out of
  // order, so it passes only if the values get sorted, and no values at all give zeros.
  const std::vector<Case> cases = {
      {{}, {0.0, 0.0, 0.0}},
      {{7.0}, {7.0, 7.0, 7.0}},
      {{4.0, 1.0, 3.0, 2.0, 5.0}, {2.0, 3.0, 4.0}},
      {{1.0, 2.0, 3.0, 4.0}, {1.75, 2.5, 3.25}},
  };
  for (const Case& c : cases) {
    const Spread spread = SpreadOf(c.values);
    EXPECT_DOUBLE_EQ(spread.lower, c.expected.lower);
    EXPECT_DOUBLE_EQ(spread.median, c.expected.median);
    EXPECT_DOUBLE_EQ(spread.upper, c.expected.upper);
  }
}

TEST(BalanceReport, CsvHasOneRowPerSessionAndRoundAndQuotesItsLabels) {
  std::istringstream log(kTwoRounds);
  // The label holds a comma on purpose: unquoted, it would split into two fields and shift every
  // column after it.
  const std::vector<Tuning> tunings = {{"soft, slow", {{4, ParseSessionLog(log, 0.1), true}}, 0.1}};
  std::ostringstream csv;
  WriteRoundsCsv(tunings, csv);
  std::istringstream lines(csv.str());
  std::string header, first, second, extra;
  std::getline(lines, header);
  std::getline(lines, first);
  std::getline(lines, second);
  // A third read must fail, which rules out both an extra row and a blank line at the end.
  EXPECT_FALSE(std::getline(lines, extra));
  EXPECT_EQ(header,
            "tuning,seed,round,take,balance,purchases_HEIGHT,purchases_STORAGE,purchases_OFFLINE,level_HEIGHT,"
            "level_STORAGE,level_OFFLINE,videos_watched,interstitials,revives,round_seconds,glide_seconds");
  EXPECT_EQ(first, "\"soft, slow\",4,1,170,250,2,0,1,2,0,1,3,0,1,9,5");
  EXPECT_EQ(second, "\"soft, slow\",4,2,1450,1500,0,0,0,2,0,1,0,1,0,5,2");
}

TEST(BalanceReport, GnuplotScriptQuotesPaths) {
  // Gnuplot writes a quote inside a single-quoted string as two quotes, so both the data path and
  // the label carry one here.
  const std::string script = GnuplotScript({{"it's", {}, 1.0}}, "/tmp/a'b/balance.dat", "/tmp/out.png");
  EXPECT_NE(script.find("'/tmp/a''b/balance.dat'"), std::string::npos) << script;
  EXPECT_NE(script.find("'it''s median'"), std::string::npos) << script;
}

// The real program on the real game: three sessions of five rounds.
std::vector<std::vector<std::string>> ReadCsv(const std::filesystem::path& file) {
  // A file that cannot be opened gives no rows, which the callers' row counts catch. Fields split
  // at every comma without regard to quotes, so this suits only labels without commas, such as
  // built-in and heavy. An empty last field would be dropped.
  std::ifstream in(file);
  std::vector<std::vector<std::string>> rows;
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> fields;
    std::stringstream parts(line);
    std::string field;
    while (std::getline(parts, field, ',')) {
      fields.push_back(field);
    }
    rows.push_back(fields);
  }
  return rows;
}

bool IsPng(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  char magic[8] = {};
  in.read(magic, sizeof magic);
  // A file shorter than eight bytes leaves the stream failed and counts as no PNG. Just the
  // signature is compared; the image itself is not decoded.
  return in && std::string(magic, 8) == "\x89PNG\r\n\x1a\n";
}

std::string Balance(std::string arguments, const jg::testing::TempDir& out, int jobs = 3) {
  // The arguments go in unquoted so that one string can carry several options; a caller that
  // passes a path quotes it itself.
  return std::string(JG_BALANCE_BINARY) + " --game " JG_TEST_BINARY " --jobs " + std::to_string(jobs) + " --out '" +
         out.Path().string() + "' " + arguments;
}

TEST(BalanceProgram, ThreeSessionsOfFiveRoundsMatchTheirOwnLogs) {
  jg::testing::TempDir out;
  const auto run = jg::testing::RunCommand(Balance("--sessions 3 --rounds 5", out));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("3/3 sessions played"), std::string::npos) << "the progress line: " << run.output;

  const auto rows = ReadCsv(out.Path() / "rounds.csv");
  ASSERT_EQ(rows.size(), 1u + 3 * 5) << "a header and one row per session and round";
  std::map<std::string, std::map<std::string, std::string>> balances;  // seed -> round -> balance in the log
  const std::regex finished(R"(Autoplay: round (\d+) finished with a balance of (\S+))");
  // With --sessions 3 the seeds are expected to be 1, 2 and 3, each with its own log.
  for (const char* seed : {"1", "2", "3"}) {
    std::ifstream log(SessionLogPath(out.Path() / "sessions" / "built-in", std::stoull(seed)));
    std::string line;
    std::smatch match;
    while (std::getline(log, line)) {
      if (std::regex_search(line, match, finished)) {
        // Both groups are copied into the map here, before the next getline overwrites the line
        // that the match points into.
        balances[seed][match[1]] = match[2];
      }
    }
  }
  for (std::size_t i = 1; i < rows.size(); ++i) {
    const auto& row = rows[i];
    ASSERT_EQ(row.size(), 16u);
    EXPECT_EQ(row[0], "built-in");
    // Compared as numbers, since 1500 and 1.5E+03 are the same balance. If the log lacks the
    // round, the map yields an empty string and std::stod throws, which fails the test.
    EXPECT_DOUBLE_EQ(std::stod(row[4]), std::stod(balances[row[1]][row[2]]))
        << "seed " << row[1] << " round " << row[2];
  }
  EXPECT_TRUE(IsPng(out.Path() / "balance.png"));
  const std::string summary = jg::testing::ReadText(out.Path() / "summary.txt");
  // Only the fixed wording is checked where the figures depend on how the games went.
  for (const char* line : {"sessions: 3 (3 played all 5 rounds)", "rounds to the first upgrade: ",
                           "interstitials per 10 minutes: ", "share of income from videos: "}) {
    EXPECT_NE(summary.find(line), std::string::npos) << line << " in " << summary;
  }
}

TEST(BalanceProgram, CompareDrawsBothTuningsInOneChart) {
  jg::testing::TempDir out;
  const std::filesystem::path heavy = out.Path() / "heavy.json";
  // The temporary stream closes at the end of this statement, so the settings are fully on disk
  // before the program starts.
  std::ofstream(heavy) << R"({"remote_settings": {"values": {"gravity_scale": 2.0}, "latency_s": 0.1}})";
  const auto run = jg::testing::RunCommand(Balance("--seeds 4,5 --rounds 2 --compare '" + heavy.string() + "'", out));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const auto rows = ReadCsv(out.Path() / "rounds.csv");
  // A header plus two tunings, two seeds and two rounds: 9 rows. The built-in tuning comes first
  // and the compared one, labelled after its file name without the extension, comes last.
  ASSERT_EQ(rows.size(), 1u + 2 * 2 * 2);
  EXPECT_EQ(rows[1][0], "built-in");
  EXPECT_EQ(rows[1][1], "4");
  EXPECT_EQ(rows.back()[0], "heavy");
  EXPECT_EQ(rows.back()[1], "5");
  const std::string script = jg::testing::ReadText(out.Path() / "balance.gp");
  EXPECT_NE(script.find("'heavy median'"), std::string::npos);
  EXPECT_NE(script.find("'built-in median'"), std::string::npos);
  EXPECT_TRUE(IsPng(out.Path() / "balance.png"));
}

// Every session starts its world clock at the same fixed time, so a plan plays the same rounds
// whenever it runs and however many games run at once.
TEST(BalanceProgram, TheSamePlanGivesTheSameRounds) {
  jg::testing::TempDir first, second;
  // The two runs differ in the number of jobs, 1 and 2, so an order of rows that followed which
  // game finished first could show up as a difference.
  ASSERT_EQ(jg::testing::RunCommand(Balance("--seeds 6,7 --rounds 2", first, 1)).exitCode, 0);
  ASSERT_EQ(jg::testing::RunCommand(Balance("--seeds 6,7 --rounds 2", second, 2)).exitCode, 0);
  const std::string csv = jg::testing::ReadText(first.Path() / "rounds.csv");
  // Checked before the comparison, because two files that were both empty would also be equal.
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 1 + 2 * 2) << csv;
  EXPECT_EQ(jg::testing::ReadText(second.Path() / "rounds.csv"), csv);
  EXPECT_EQ(jg::testing::ReadText(second.Path() / "summary.txt"), jg::testing::ReadText(first.Path() / "summary.txt"));
}

TEST(BalanceProgram, ABadInvocationStopsWithCodeTwo) {
  jg::testing::TempDir out;
  // In turn: no sessions or seeds named, zero rounds, a settings file that does not exist and a
  // negative start time.
  for (const std::string arguments :
       {"--rounds 2", "--sessions 2 --rounds 0", "--sessions 1 --rounds 1 --settings /nonexistent.json",
        "--sessions 1 --rounds 1 --start-time -5"}) {
    EXPECT_EQ(jg::testing::RunCommand(Balance(arguments, out)).exitCode, 2) << arguments;
  }
}

}  // namespace
}  // namespace jg::balance
