/*
 * Runs the real game against folders and files it cannot use properly: a data folder it may not
 * write, pipes and endless devices in place of files, and values of absurd depth, length or size.
 * Two outcomes are expected. A bad file or value given on the command line ends the start with
 * exit code 2 and one short line, while trouble inside the data folder is reported and play goes
 * on to a normal exit.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/run_game.h"

namespace jg {
namespace {

using testing::GameRun;
using testing::RunGame;
using testing::RunHeadless;
using testing::TempDir;

// Moves on by one character after a match, so overlapping matches count too: "aaa" holds "aa"
// twice.
std::size_t CountOf(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// The game run by a user who may read the data folder but not write it. Root ignores file modes,
// so there the run gives up root for "nobody", to whom the root-owned folder is read-only.
GameRun RunWithoutWriteAccess(const TempDir& data, std::vector<std::string> arguments) {
  arguments.insert(arguments.end(), {"--data-dir", data.Path().string()});
  if (::geteuid() == 0) {
    return RunHeadless(arguments, "setpriv --reuid=65534 --regid=65534 --clear-groups");
  }
  // Takes away the owner's write bit alone and puts it back after the run, since nothing can be
  // deleted from a folder without it.
  std::filesystem::permissions(data.Path(), std::filesystem::perms::owner_write, std::filesystem::perm_options::remove);
  GameRun run = RunHeadless(arguments);
  std::filesystem::permissions(data.Path(), std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
  return run;
}

TEST(HostileFilesTest, AReadOnlyDataFolderPlaysItsSaveWithTheBackendInMemory) {
  TempDir data;
  // A first run with write access creates the save that the read-only run then has to play from.
  const GameRun first = RunHeadless({"--frames", "30", "--data-dir", data.Path().string()});
  ASSERT_EQ(first.exitCode, 0) << first.output;
  const auto savedAt = std::filesystem::last_write_time(data.Path() / "prefs.sqlite3");

  const GameRun run = RunWithoutWriteAccess(data, {"--frames", "400"});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  // Exactly one report, however many writes fail during the 400 frames.
  EXPECT_EQ(CountOf(run.output, "keeps its events in memory for this session"), 1u) << run.output;
  EXPECT_EQ(CountOf(run.output, "progress will not be saved"), 1u) << run.output;
  EXPECT_NE(run.output.find("Quit after frame 400"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("no configuration"), std::string::npos) << run.output;
  EXPECT_LE(CountOf(run.output, " error "), 2u) << "each unwritable record file is reported once:\n" << run.output;
  EXPECT_EQ(std::filesystem::last_write_time(data.Path() / "prefs.sqlite3"), savedAt);
}

TEST(HostileFilesTest, ABadFileStopsTheStartWithOneShortLine) {
  TempDir data;
  // Opening a pipe for reading normally blocks until a writer turns up, and none does here, so the
  // game would hang if it treated this as an ordinary file.
  const std::string fifo = data / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::ofstream(data / "deep.json") << "{\"remote_settings\": " << std::string(100000, '[') << "}";
  std::ofstream(data / "long.json") << "{\"config_url\": \"" << std::string(1000000, 'u') << "\"}";
  // The largest signed 64-bit number, to which not even 1 can be added without overflow.
  std::ofstream(data / "frame.jsonl") << "{\"frame\": 9223372036854775807, \"quit\": true}\n";
  // Pairs of an option and its value. /dev/zero has no end, so reading it to the end would never
  // finish, and a number of 100000 nines fits no built-in integer type.
  const std::vector<std::string> cases[] = {
      {"--settings", fifo},
      {"--settings", "/dev/zero"},
      {"--settings", data / "deep.json"},
      {"--settings", data / "long.json"},
      {"--input", fifo},
      {"--input", "/dev/zero"},
      {"--input", data / "frame.jsonl"},
      {"--frames", std::string(100000, '9')},
  };
  for (const std::vector<std::string>& given : cases) {
    SCOPED_TRACE(given[0] + " " + given[1].substr(0, 60));
    std::vector<std::string> arguments = {"--headless", "--data-dir", data.Path().string()};
    arguments.insert(arguments.end(), given.begin(), given.end());
    const GameRun run = RunGame(arguments);
    EXPECT_EQ(run.exitCode, 2) << run.output.substr(0, 2000);
    EXPECT_EQ(CountOf(run.output, "\n"), 1u) << run.output.substr(0, 2000);
    // The bound keeps a message from repeating the bad value in full, which for the nines would be
    // 100000 characters.
    EXPECT_LE(run.output.size(), 330u) << run.output.substr(0, 2000);
  }
}

TEST(HostileFilesTest, AStoreThatIsNoFileIsLeftAloneAndPlayGoesOn) {
  TempDir data;
  ASSERT_EQ(::mkfifo((data / "prefs.sqlite3").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo((data / "backend.sqlite3").c_str(), 0600), 0);
  const GameRun run = RunHeadless({"--frames", "200", "--data-dir", data.Path().string()});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("prefs.sqlite3 is not a regular file"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("backend.sqlite3 is not a regular file"), std::string::npos) << run.output;
  // The pipe is still there, so it was not replaced by a fresh store.
  EXPECT_TRUE(std::filesystem::is_fifo(data.Path() / "prefs.sqlite3"));
}

}  // namespace
}  // namespace jg
