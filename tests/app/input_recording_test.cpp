// --record: what the player did becomes an input script that --input plays back. Recording a replay
// must give the recording again, line for line, whether the original was played by a script headless
// or by a real pointer in a window.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/run_game.h"

namespace jg {
namespace {

using testing::ComparableLines;
using testing::GameRun;
using testing::kStartTime;
using testing::ReadLines;
using testing::ReadText;
using testing::RunHeadless;
using testing::TempDir;

// The actions alone, without the header of the run's inputs.
std::vector<std::string> Actions(const std::string& path) {
  // An empty file gives no lines, so emptiness is tested before front() is touched. Just the first
  // line can be a header; a later one that starts with "#" stays in the list.
  std::vector<std::string> lines = ReadLines(path);
  if (!lines.empty() && lines.front().starts_with("#")) {
    lines.erase(lines.begin());
  }
  return lines;
}

TEST(InputRecording, AReplayOfARecordingRecordsTheSameScriptAndWritesTheSameLog) {
  TempDir dir;
  // Mixes mouse, touch, pause and quit, so that each of these kinds passes through the recorder.
  // The quit at frame 600 ends the run well before the limit of 3000.
  std::ofstream(dir / "tap.jsonl") << R"({"wait_scene": "GameScene"}
{"frame": 30, "mouse": "down", "x": 540, "y": 1100}
{"frame": 31, "mouse": "up", "x": 540, "y": 1100}
{"frame": 200, "mouse": "down", "x": 540, "y": 900}
{"frame": 220, "mouse": "move", "x": 700, "y": 900}
{"frame": 260, "mouse": "up", "x": 300, "y": 900}
{"frame": 300, "touch": "began", "x": 500, "y": 500}
{"frame": 301, "touch": "ended", "x": 500, "y": 500}
{"frame": 400, "pause": true}
{"frame": 420, "pause": false}
{"frame": 600, "quit": true}
)";
  // The two runs share the seed but not the data folder: progress saved by the first would
  // otherwise change how the second begins.
  const GameRun original = RunHeadless({"--seed", "4", "--frames", "3000", "--data-dir", dir / "first", "--input",
                                        dir / "tap.jsonl", "--record", dir / "recorded.jsonl"});
  ASSERT_EQ(original.exitCode, 0) << original.output;
  const GameRun replay = RunHeadless({"--seed", "4", "--frames", "3000", "--data-dir", dir / "second", "--input",
                                      dir / "recorded.jsonl", "--record", dir / "replayed.jsonl"});
  ASSERT_EQ(replay.exitCode, 0) << replay.output;

  const std::vector<std::string> recorded = ReadLines(dir / "recorded.jsonl");
  ASSERT_FALSE(recorded.empty());
  // The digest is cut out of the recorded line itself, so its place and its length of 16 are
  // checked but not its value. The last colon stands before the digest, and adding 2 steps over
  // that colon and the opening quote. A longer digest would fail, because the closing quote and
  // brace have to follow directly.
  EXPECT_EQ(recorded.front(),
            "# jellyglide " JG_VERSION " input recording: {\"seed\":4,\"start_time\":" + std::string(kStartTime) +
                ",\"screen\":\"1080x1920\","
                "\"headless\":true,\"dt\":0.016666666666666666,\"settings_digest\":\"" +
                recorded.front().substr(recorded.front().rfind(':') + 2, 16) + "\"}");
  EXPECT_EQ(ReadLines(dir / "replayed.jsonl"), recorded) << "header and actions alike";
  // The recorder writes its own form, without spaces and with 540 as 540.0, so the recording is
  // not compared with the handwritten script as text.
  const std::vector<std::string> expectedStart = {R"({"wait_scene":"GameScene"})",
                                                  R"({"frame":30,"mouse":"down","x":540.0,"y":1100.0})",
                                                  R"({"frame":31,"mouse":"up","x":540.0,"y":1100.0})"};
  const std::vector<std::string> actions = Actions(dir / "recorded.jsonl");
  // Keeps begin() + 3 below inside the list.
  ASSERT_GE(actions.size(), expectedStart.size());
  EXPECT_EQ(std::vector<std::string>(actions.begin(), actions.begin() + 3), expectedStart);
  EXPECT_EQ(actions.back(), R"({"frame":600,"quit":true})");
  EXPECT_NE(original.output.find("StartGame"), std::string::npos) << "the recorded tap launches: " << original.output;
  const std::vector<std::string> originalLog = ComparableLines(original.output, dir.Path().string());
  const std::vector<std::string> replayLog = ComparableLines(replay.output, dir.Path().string());
  // Goes through the lines both logs have, so the first difference is shown by its number; the
  // sizes are compared afterwards to catch a log that merely ends early.
  for (std::size_t i = 0; i < std::min(originalLog.size(), replayLog.size()); ++i) {
    ASSERT_EQ(replayLog[i], originalLog[i]) << "line " << i + 1 << " of the replay's log";
  }
  EXPECT_EQ(replayLog.size(), originalLog.size());
}

// What a recording's header line says of the run: empty texts when it is not a header.
struct RecordedRun {
  std::string seed, startTime, screen, headless;
};

RecordedRun HeaderOf(const std::string& line) {
  // Compiled once, on the first call. A line with
  // {"seed":9,"start_time":1700,"screen":"360x640","headless":false, in it gives "9", "1700",
  // "360x640" and "false"; whatever follows that last comma is ignored.
  static const std::regex header(
      R"re(^# jellyglide .* input recording: \{"seed":([0-9]+),"start_time":([0-9]+),"screen":"([0-9x]+)","headless":(true|false),)re");
  std::smatch match;
  if (!std::regex_search(line, match, header)) {
    return {};
  }
  return {match[1], match[2], match[3], match[4]};
}

TEST(InputRecording, ARecordingThatCannotBeWrittenStopsTheStart) {
  TempDir dir;
  // Nothing creates "missing-folder", so the recording cannot be opened, and the game has to say
  // so at the start instead of playing a round that is lost.
  const GameRun run =
      RunHeadless({"--frames", "5", "--data-dir", dir / "data", "--record", dir / "missing-folder/recorded.jsonl"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.output.find("cannot write the recording"), std::string::npos) << run.output;
}

// A real pointer in a real window: xdotool taps the sky under an X server in memory until the jelly
// takes off, then the game is interrupted. The headless replay of that recording launches too and
// records the same actions at the same frames.
TEST(InputRecording, APointerInAWindowIsRecordedAndReplaysHeadless) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "xvfb-run or xdotool is not installed (scripts/install-deps installs them)";
  }
  TempDir dir;
  // The script's last command is wait, so its exit code is the game's own, and the interrupt has
  // to lead to an orderly exit with 0. When the scene never opens or no tap launches the jelly, it
  // exits with 1. The kill -0 in the waiting loop notices a game that has already died, so the
  // loop does not run for its full 6000 rounds.
  std::ofstream(dir / "play.sh") << R"(set -u
game="$1"; dir="$2"
"$game" --screen 360x640 --seed 9 --data-dir "$dir/window" --log "$dir/window.log" \
  --record "$dir/window.jsonl" > "$dir/window.out" 2>&1 &
pid=$!
has() { grep -q "$1" "$dir/window.log" 2>/dev/null; }
# Waits on the game's own log, never on the clock: up to ten minutes for a loaded machine.
waitfor() {
  for _ in $(seq 1 6000); do has "$1" && return 0; kill -0 "$pid" 2>/dev/null || return 1; sleep 0.1; done
  return 1
}
waitfor "OfflineMeasure" || { echo "the game scene never opened"; cat "$dir/window.out"; kill "$pid"; exit 1; }
window=$(xdotool search --sync --name '^jellyglide')
for _ in $(seq 1 600); do
  has "CanonPlayer StartGlide" && break
  xdotool mousemove --window "$window" 180 300 mousedown 1 sleep 0.05 mouseup 1
  sleep 0.5
done
has "CanonPlayer StartGlide" || { echo "the taps never launched the jelly"; kill "$pid"; exit 1; }
kill -INT "$pid"
wait "$pid"
)";
  // The variables in front reach xvfb-run and what it starts, the game included. With -a it picks
  // a free display number, so a display already in use does not get in the way.
  const GameRun window = testing::RunCommand(
      "ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy xvfb-run -a -s "
      "'-screen 0 1280x1024x24' bash '" +
      (dir / "play.sh") + "' " + JG_TEST_BINARY + " '" + dir.Path().string() + "'");
  // The game's own output went to window.out, so it is added here to explain a failure.
  ASSERT_EQ(window.exitCode, 0) << window.output << ReadText(dir / "window.out");

  const std::vector<std::string> recorded = ReadLines(dir / "window.jsonl");
  // A header, the wait for the scene and at least one action.
  ASSERT_GE(recorded.size(), 3u) << ReadText(dir / "window.jsonl");
  const RecordedRun header = HeaderOf(recorded.front());
  ASSERT_FALSE(header.startTime.empty()) << recorded.front();
  EXPECT_EQ(header.seed, "9");
  EXPECT_EQ(header.screen, "360x640");
  EXPECT_EQ(header.headless, "false");
  const std::string recording = ReadText(dir / "window.jsonl");
  // How many taps it took, and at which frames, depends on the machine's speed, so these lines
  // just look for the kinds of action.
  EXPECT_NE(recording.find("{\"wait_scene\":\"GameScene\"}"), std::string::npos) << recording;
  EXPECT_NE(recording.find("\"mouse\":\"down\""), std::string::npos) << recording;
  EXPECT_NE(recording.find("\"mouse\":\"up\""), std::string::npos) << recording;

  // The window ran on the real clock; the replay starts its world clock where the recording says.
  const GameRun replay =
      RunHeadless({"--screen", "360x640", "--seed", "9", "--start-time", header.startTime, "--frames", "3000",
                   "--data-dir", dir / "replay", "--input", dir / "window.jsonl", "--record", dir / "replayed.jsonl"});
  ASSERT_EQ(replay.exitCode, 0) << replay.output;
  EXPECT_NE(replay.output.find("StartGame"), std::string::npos) << "the recorded tap launches: " << replay.output;
  const std::vector<std::string> replayed = Actions(dir / "replayed.jsonl");
  const std::vector<std::string> original = Actions(dir / "window.jsonl");
  // The replay may record further actions after the original's last one, so the original has to be
  // a prefix. This check keeps the end of that prefix inside the replayed list.
  ASSERT_LE(original.size(), replayed.size());
  EXPECT_EQ(std::vector<std::string>(replayed.begin(), replayed.begin() + static_cast<long>(original.size())), original)
      << "the replay plays every recorded action at its frame";
}

}  // namespace
}  // namespace jg
