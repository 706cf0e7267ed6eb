/*
 * Runs the game with chosen arguments and judges it by its exit code, its output and the files it
 * leaves in a temporary directory. One test follows a short run to its normal end; the other feeds
 * it bad arguments and settings, and expects exit code 2 with a message that points to the fault.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/run_game.h"

namespace jg {
namespace {

using testing::RunGame;
using testing::RunHeadless;
using testing::TempDir;

TEST(ApplicationTest, HeadlessRunStopsAfterTheRequestedFrameThroughTheQuitPath) {
  TempDir data;
  const auto run = RunHeadless({"--frames", "10", "--data-dir", data.Path().string(), "--log", data / "game.log"});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("10 info Quit after frame 10"), std::string::npos) << run.output;
  std::ifstream log(data / "game.log");
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::string logged((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_NE(logged.find("Quit after frame 10"), std::string::npos) << "the log file gets every entry";
  EXPECT_TRUE(std::filesystem::exists(data.Path() / "prefs.sqlite3"));
}

TEST(ApplicationTest, StartUpRefusals) {
  TempDir data;
  std::ofstream(data / "broken.json") << "{\n  \"vsync\": tru\n}";
  std::ofstream(data / "wrong.json") << R"({"vsync": "yes"})";
  // Too short at 26 characters. The loop also searches the output for the start of this text, so a
  // message that echoed the key would fail the test.
  std::ofstream(data / "key.json") << R"({"mediation_sdk_key": "not-a-key-of-86-characters"})";
  std::ofstream(data / "fill.json") << R"({"ads_simulation": {"fill_rate": 2}})";
  const struct {
    std::vector<std::string> arguments;
    const char* expected;
  } cases[] = {
      {{"--frames", "0"}, "--frames"},
      {{"--screen", "10x"}, "--screen"},
      {{"--headless", "--settings", data / "broken.json"}, "line 2"},
      {{"--headless", "--settings", data / "wrong.json"}, "vsync"},
      {{"--headless", "--settings", data / "key.json"}, "'mediation_sdk_key' must be 86 characters"},
      {{"--headless", "--settings", data / "fill.json"}, "\"fill_rate\" as a number from 0 to 1"},
      {{"--frames", "5"}, "--headless"},  // no display here: the message says how to run headless
  };
  for (const auto& c : cases) {
    std::vector<std::string> arguments = c.arguments;
    arguments.insert(arguments.end(), {"--data-dir", data.Path().string()});
    // The display variables are removed so that the last case, which does not ask for a headless
    // run, finds no display even when the tests run on a desktop.
    const auto run = RunGame(arguments, "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_NE(run.output.find(c.expected), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("not-a-key-of-86"), std::string::npos) << "a rejected key is a secret too";
  }
}

}  // namespace
}  // namespace jg
