// --stats on the real binary: one row per frame, and a world that stays the same size round after
// round while the bot plays.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/frame_stats.h"
#include "tests/support/run_game.h"

namespace jg {
namespace {

using testing::GameRun;
using testing::RunHeadless;
using testing::TempDir;

struct StatsRow {
  long long frame = 0;
  std::string scene;
  std::vector<double> times;  // update, physics, visibility, draw
  long objects = 0;
  long bodies = 0;
  long allocations = 0;
  long residentKib = 0;
};

// A trailing comma adds no empty field at the end: "a,b," gives two fields, so a row whose last
// value is missing comes out one short.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream stream(line);
  for (std::string field; std::getline(stream, field, ',');) fields.push_back(field);
  return fields;
}

// Returns the data rows and hands the first line back through header.
std::vector<StatsRow> ReadStats(const std::filesystem::path& file, std::string& header) {
  std::ifstream in(file);
  std::getline(in, header);
  std::vector<StatsRow> rows;
  for (std::string line; std::getline(in, line);) {
    const std::vector<std::string> f = Fields(line);
    // Checked before the fields are indexed. Stopping at the first bad row gives one failure
    // instead of one for each later line, and the rows read so far are still returned.
    if (f.size() != 10) {
      ADD_FAILURE() << "row with " << f.size() << " fields: " << line;
      break;
    }
    // Column order: frame, scene, the four times, objects, bodies, allocations, resident memory. A
    // numeric field that does not start with a number makes the conversion throw, which fails the
    // test.
    rows.push_back({std::stoll(f[0]),
                    f[1],
                    {std::stod(f[2]), std::stod(f[3]), std::stod(f[4]), std::stod(f[5])},
                    std::stol(f[6]),
                    std::stol(f[7]),
                    std::stol(f[8]),
                    std::stol(f[9])});
  }
  return rows;
}

TEST(FrameStatsEndToEndTest, OneRowPerFrameAndTheWorldStaysSmallOverTheRounds) {
  const TempDir dir;
  const std::filesystem::path stats = dir.Path() / "stats.csv";
  // The run should end by itself after six rounds; the frame count is just a ceiling. The fixed
  // seed and time step keep rounds comparable from run to run.
  const GameRun run = RunHeadless({"--autoplay", "--rounds", "6", "--seed", "7", "--dt", "0.05", "--data-dir",
                                   dir.Path().string(), "--frames", "60000", "--stats", stats.string()});
  ASSERT_EQ(run.exitCode, 0) << run.output.substr(0, 2000);
  // Tells a finished run from one that merely used up its frames.
  ASSERT_NE(run.output.find("Autoplay: 6 rounds played, quitting"), std::string::npos);

  std::string header;
  const std::vector<StatsRow> rows = ReadStats(stats, header);
  EXPECT_EQ(header, FrameStats::kHeader);
  ASSERT_GT(rows.size(), 100u);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Frames count from 1 while the index counts from 0. Assertions stop at the first bad row,
    // where one missing frame would otherwise fail every row after it.
    ASSERT_EQ(rows[i].frame, static_cast<long long>(i + 1)) << "every frame, in order";
    for (const double ms : rows[i].times) ASSERT_GE(ms, 0.0) << "frame " << rows[i].frame;
    ASSERT_GT(rows[i].residentKib, 0);
    ASSERT_GE(rows[i].allocations, 0);
  }
  EXPECT_EQ(rows.front().scene, "BootScene");
  EXPECT_EQ(rows.back().scene, "GameScene");
  EXPECT_GT(rows.front().allocations, 0) << "the game counts its allocations";

  // A second after the game scene opened its strips are built; the rounds after it add nothing lasting.
  const auto opened =
      std::find_if(rows.begin(), rows.end(), [](const StatsRow& row) { return row.scene == "GameScene"; });
  // Fails if the very first row is already in the game scene, so some other scene must have come
  // before it.
  ASSERT_LT(std::distance(opened, rows.end()), static_cast<long>(rows.size()));
  // Also covers a game scene that was never found, where the distance is 0, and makes opened + 20
  // valid to dereference.
  ASSERT_GT(std::distance(opened, rows.end()), 20);
  // 20 frames of 0.05 s are the one second of settling time.
  const StatsRow& settled = *(opened + 20);
  long peakObjects = 0;
  long peakBodies = 0;
  for (auto row = opened + 20; row != rows.end(); ++row) {
    peakObjects = std::max(peakObjects, row->objects);
    peakBodies = std::max(peakBodies, row->bodies);
  }
  // Evaluated from left to right in whole numbers: 100 objects allow 120. Writing 6 / 5 first
  // would give 1 and leave no margin.
  EXPECT_LE(peakObjects, settled.objects * 6 / 5) << "objects at the start: " << settled.objects;
  // The extra 10 gives room when the count is small: 20 bodies allow 34, where a fifth alone would
  // allow just 4 more.
  EXPECT_LE(peakBodies, settled.bodies * 6 / 5 + 10) << "bodies at the start: " << settled.bodies;
}

// The parent folder does not exist, so the file cannot be opened, and the game has to exit with an
// error instead of playing on without stats.
TEST(FrameStatsEndToEndTest, AStatsFileThatCannotBeWrittenStopsTheStart) {
  const TempDir dir;
  const GameRun run = RunHeadless({"--frames", "3", "--data-dir", dir.Path().string(), "--stats",
                                   (dir.Path() / "no-such-folder" / "stats.csv").string()});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.output.find("cannot write the stats file"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace jg
