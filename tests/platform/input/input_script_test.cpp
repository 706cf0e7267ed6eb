/*
 * Checks how script text becomes a list of steps, and what is said when it can't. Most cases write
 * a temporary file and load it through ScriptedInputSource::Load, while some hand a string stream
 * to ParseInputScript with a name that serves only for the messages. A good script gives steps
 * with their line, frame, segment and action; a bad one gives a single error naming the file, the
 * line and the reason. The last test starts a headless run to see that such an error also stops
 * the launch.
 */
#include "platform/input/input_script.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/input/scripted_input_source.h"
#include "tests/platform/input/input_probe.h"
#include "tests/support/run_game.h"

namespace jg {
namespace {

// A script on disk for the length of a test.
class ScriptFile {
 public:
  // The process id keeps test processes that run at the same time apart, and the counter keeps
  // files within one process apart.
  explicit ScriptFile(const std::string& text) {
    static int counter = 0;
    path_ = (std::filesystem::temp_directory_path() /
             ("jg_script_" + std::to_string(::getpid()) + "_" + std::to_string(++counter) + ".jsonl"))
                .string();
    // The stream is a temporary that closes at the end of this statement, so the whole text is in
    // the file before a test loads it.
    std::ofstream(path_) << text;
  }
  ~ScriptFile() { std::filesystem::remove(path_); }
  // The destructor removes the file, so a copy would delete it while the other object still names
  // it.
  ScriptFile(const ScriptFile&) = delete;
  ScriptFile& operator=(const ScriptFile&) = delete;

  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// Three lines that are fine, a comment and a blank one among them, so a bad line lands on line 4.
constexpr const char* kGoodStart =
    "# a scripted launch\n"
    "\n"
    "{\"frame\": 1, \"touch\": \"began\", \"x\": 10, \"y\": 20}\n";

// One bad line and the reason expected for it. The name becomes part of the test's name, so it
// must be unique and made of letters, digits or underscores. The line is a std::string because one
// case builds its text at run time.
struct BadLineCase {
  const char* name;
  std::string line;
  const char* reason;
};

class MalformedLineTest : public ::testing::TestWithParam<BadLineCase> {};

TEST_P(MalformedLineTest, MessageNamesFileLineAndReason) {
  const ScriptFile file(std::string(kGoodStart) + GetParam().line + "\n{\"frame\": 9, \"quit\": true}\n");
  const Result<InputScript> load = ScriptedInputSource::Load(file.Path());
  EXPECT_FALSE(load.Ok());
  EXPECT_EQ(load.Error(), file.Path() + ":4: " + GetParam().reason);
}

// Some cases depend on more than their own text. FingerTwiceInAFrame uses frame 1 because the good
// start already puts a finger there, and that line names no finger, so it counts as finger 0.
// FramePast31Bits is one above the largest frame allowed. NestedTooDeep opens 70 brackets and
// closes none, so the depth must be reported before the text is found to be broken JSON.
// TouchYHuge is valid JSON, but 1e300 doesn't fit in a float.
INSTANTIATE_TEST_SUITE_P(
    Lines, MalformedLineTest,
    ::testing::Values(
        BadLineCase{"CutShort", "{\"frame\": 2, \"touch\": ", "not JSON"},
        BadLineCase{"Array", "[2, \"touch\"]", "not a JSON object"},
        BadLineCase{"NoFrame", "{\"touch\": \"began\", \"x\": 1, \"y\": 2}", "missing \"frame\""},
        BadLineCase{"FrameZero", "{\"frame\": 0, \"quit\": true}", "\"frame\" must be an integer from 1 to 2147483647"},
        BadLineCase{"FrameNegative", "{\"frame\": -3, \"quit\": true}",
                    "\"frame\" must be an integer from 1 to 2147483647"},
        BadLineCase{"FrameFraction", "{\"frame\": 2.5, \"quit\": true}",
                    "\"frame\" must be an integer from 1 to 2147483647"},
        BadLineCase{"FrameText", "{\"frame\": \"2\", \"quit\": true}",
                    "\"frame\" must be an integer from 1 to 2147483647"},
        BadLineCase{"FrameTooLarge", "{\"frame\": 18446744073709551615, \"quit\": true}",
                    "\"frame\" must be an integer from 1 to 2147483647"},
        BadLineCase{"FramePastInt64Max", "{\"frame\": 9223372036854775807, \"quit\": true}",
                    "\"frame\" must be an integer from 1 to 2147483647"},
        BadLineCase{"FramePast31Bits", "{\"frame\": 2147483648, \"quit\": true}",
                    "\"frame\" must be an integer from 1 to 2147483647"},
        BadLineCase{"NestedTooDeep", "{\"frame\": 2, \"quit\": " + std::string(70, '[') + "}",
                    "nested more than 64 deep"},
        BadLineCase{"UnknownAction", "{\"frame\": 2, \"jump\": true}", "unknown action \"jump\""},
        BadLineCase{"OnlyFrame", "{\"frame\": 2}", "unknown action: the line has only a frame"},
        BadLineCase{"TwoActions", "{\"frame\": 2, \"click\": \"Play\", \"quit\": true}",
                    "two actions on one line (\"click\" and \"quit\")"},
        BadLineCase{"TouchPhaseUnknown", "{\"frame\": 2, \"touch\": \"pressed\", \"x\": 1, \"y\": 2}",
                    "\"touch\" must be one of began, moved, stationary, ended, canceled"},
        BadLineCase{"TouchWithoutY", "{\"frame\": 2, \"touch\": \"began\", \"x\": 1}", "missing \"y\""},
        BadLineCase{"TouchXText", "{\"frame\": 2, \"touch\": \"began\", \"x\": \"1\", \"y\": 2}",
                    "\"x\" must be a number"},
        BadLineCase{"TouchYHuge", "{\"frame\": 2, \"touch\": \"began\", \"x\": 1, \"y\": 1e300}",
                    "\"y\" must be a number"},
        BadLineCase{"FingerNegative", "{\"frame\": 2, \"touch\": \"began\", \"x\": 1, \"y\": 2, \"finger\": -1}",
                    "\"finger\" must be an integer of at least 0"},
        BadLineCase{"FingerFraction", "{\"frame\": 2, \"touch\": \"began\", \"x\": 1, \"y\": 2, \"finger\": 1.5}",
                    "\"finger\" must be an integer of at least 0"},
        BadLineCase{"MisspelledField", "{\"frame\": 2, \"touch\": \"began\", \"x\": 1, \"y\": 2, \"fnger\": 1}",
                    "unexpected field \"fnger\""},
        BadLineCase{"FingerTwiceInAFrame", "{\"frame\": 1, \"touch\": \"moved\", \"x\": 1, \"y\": 2, \"finger\": 0}",
                    "finger 0 is already touching in frame 1"},
        BadLineCase{"MouseKindUnknown", "{\"frame\": 2, \"mouse\": \"click\", \"x\": 1, \"y\": 2}",
                    "\"mouse\" must be one of down, up, move"},
        BadLineCase{"MouseWithoutX", "{\"frame\": 2, \"mouse\": \"down\", \"y\": 2}", "missing \"x\""},
        BadLineCase{"ClickNumber", "{\"frame\": 2, \"click\": 7}", "\"click\" must be the name of a button"},
        BadLineCase{"ClickEmpty", "{\"frame\": 2, \"click\": \"\"}", "\"click\" must be the name of a button"},
        BadLineCase{"ClickWithPosition", "{\"frame\": 2, \"click\": \"Play\", \"x\": 5}", "unexpected field \"x\""},
        BadLineCase{"PauseText", "{\"frame\": 2, \"pause\": \"yes\"}", "\"pause\" must be true or false"},
        BadLineCase{"QuitFalse", "{\"frame\": 2, \"quit\": false}", "\"quit\" must be true"},
        BadLineCase{"WaitSceneNumber", "{\"wait_scene\": 3}", "\"wait_scene\" must be the name of a scene"},
        BadLineCase{"WaitSceneEmpty", "{\"wait_scene\": \"\"}", "\"wait_scene\" must be the name of a scene"},
        BadLineCase{"WaitSceneWithPosition", "{\"wait_scene\": \"GameScene\", \"x\": 5}", "unexpected field \"x\""}),
    [](const ::testing::TestParamInfo<BadLineCase>& info) { return std::string(info.param.name); });

TEST(InputScriptLoadTest, OnlyARegularFileIsPlayed) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path();
  // Opening a pipe for reading normally blocks until something opens it for writing, so the kind
  // of file has to be checked before the open, or this test would hang. /dev/zero is a similar
  // trap: it has no end and no line break, so reading a line from it would not finish.
  const std::string fifo = (folder / ("jg_script_fifo_" + std::to_string(::getpid()))).string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const struct {
    std::string path;
    const char* reason;
  } cases[] = {
      {(folder / "jg_no_such_script.jsonl").string(), "(it does not exist)"},
      {folder.string(), "(it is a folder, not a file)"},
      {fifo, "(it is not a regular file)"},  // at once, without waiting for a writer
      {"/dev/zero", "(it is not a regular file)"},
  };
  for (const auto& c : cases) {
    const Result<InputScript> load = ScriptedInputSource::Load(c.path);
    EXPECT_FALSE(load.Ok());
    // The message carries no line number, since no line was read.
    EXPECT_EQ(load.Error(), c.path + ": cannot open the file " + c.reason);
  }
  // The checks in the loop are EXPECTs, which let the test go on after a failure, so the pipe is
  // removed even then.
  std::filesystem::remove(fifo);
}

TEST(InputScriptLoadTest, OnlyTheFirstBadLineIsReported) {
  const ScriptFile file("{\"frame\": 1, \"quit\": true}\nnonsense\n{\"frame\": 0, \"quit\": true}\n");
  EXPECT_EQ(ScriptedInputSource::Load(file.Path()).Error(), file.Path() + ":2: not JSON");
}

// The text has six lines and gives four steps, whose line numbers 1, 4, 5 and 6 still count the
// skipped comment and blank line. Two steps share frame 2 and two share frame 5, so file order
// must decide within a frame. The Retry line also has spaces around it and a carriage return at
// its end, which must not matter.
TEST(InputScriptLoadTest, StepsKeepTheirFileOrderWhichIsFrameOrder) {
  const ScriptFile file(
      "{\"frame\": 2, \"touch\": \"began\", \"x\": 1.5, \"y\": 2, \"finger\": 3}\n"
      "# comments and blank lines are skipped\n"
      "\n"
      "{\"frame\": 2, \"mouse\": \"move\", \"x\": 4, \"y\": 5}\n"
      "  {\"frame\": 5, \"click\": \"Retry\"}  \r\n"
      "{\"frame\": 5, \"pause\": false}\n");
  const Result<InputScript> load = ScriptedInputSource::Load(file.Path());
  ASSERT_TRUE(load.Ok()) << load.Error();
  const std::vector<ScriptStep>& steps = load->steps;
  ASSERT_EQ(steps.size(), 4u);
  EXPECT_EQ(steps[0].line, 1);
  // The y value is written as the integer 2 and must still be read as a coordinate.
  EXPECT_EQ(std::get<ScriptedTouch>(steps[0].action).touch, (Touch{3, {1.5f, 2.0f}, TouchPhase::Began}));
  EXPECT_EQ(steps[1].line, 4);
  EXPECT_EQ(std::get<ScriptedMouse>(steps[1].action).position, (Vector2{4.0f, 5.0f}));
  EXPECT_EQ(steps[2].line, 5);
  EXPECT_EQ(std::get<ScriptedClick>(steps[2].action).buttonName, "Retry");
  EXPECT_EQ(steps[3].line, 6);
  EXPECT_FALSE(std::get<ScriptedPause>(steps[3].action).paused);
}

TEST(InputScriptLoadTest, ALineForAnEarlierFrameThanTheOneAboveIsRefusedNamingFileAndLine) {
  const struct {
    const char* name;
    const char* text;
    const char* error;
  } cases[] = {
      {"one step back", "{\"frame\": 5, \"quit\": true}\n{\"frame\": 4, \"pause\": true}\n",
       "back.jsonl:2: frame 4 comes after frame 5 (line 1); lines must be in frame order"},
      {"after a comment and a shared frame",
       "{\"frame\": 3, \"pause\": true}\n# later\n{\"frame\": 9, \"pause\": false}\n{\"frame\": 9, \"quit\": true}\n"
       "{\"frame\": 1, \"click\": \"Play\"}\n",
       "back.jsonl:5: frame 1 comes after frame 9 (line 4); lines must be in frame order"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::istringstream lines(c.text);
    const Result<InputScript> load = ParseInputScript(lines, "back.jsonl");
    EXPECT_FALSE(load.Ok());
    EXPECT_EQ(load.Error(), c.error);
  }
}

// A wait opens a new segment whose frames count from 1 again, so frame 1 may follow frame 9 here.
// The steps above the wait have segment 0 and those below it segment 1. The wait itself names no
// frame and takes 9 from the step before it.
TEST(InputScriptLoadTest, AWaitForASceneStartsTheFrameCountAgain) {
  const ScriptFile file(
      "{\"frame\": 3, \"mouse\": \"down\", \"x\": 1, \"y\": 1}\n"
      "{\"frame\": 9, \"touch\": \"began\", \"x\": 1, \"y\": 1}\n"
      "{\"wait_scene\": \"GameScene\"}\n"
      "{\"frame\": 1, \"touch\": \"began\", \"x\": 2, \"y\": 2}\n"
      "{\"frame\": 9, \"quit\": true}\n");
  const Result<InputScript> load = ScriptedInputSource::Load(file.Path());
  ASSERT_TRUE(load.Ok()) << load.Error() << " (one finger may touch in frame 9 of each scene)";
  const std::vector<ScriptStep>& steps = load->steps;
  ASSERT_EQ(steps.size(), 5u);
  EXPECT_EQ(std::get<ScriptedWaitScene>(steps[2].action).sceneName, "GameScene");
  EXPECT_EQ(steps[2].frame, 9) << "a wait without a frame begins once the lines above it have played";
  EXPECT_EQ(steps[1].segment, 0);
  EXPECT_EQ(steps[3].segment, 1);
  EXPECT_EQ(steps[3].frame, 1);

  // A wait that does name a frame is still checked against the lines above it, because the count
  // starts again only after the wait.
  std::istringstream early("{\"frame\": 5, \"pause\": true}\n{\"frame\": 2, \"wait_scene\": \"GameScene\"}\n");
  EXPECT_EQ(ParseInputScript(early, "wait.jsonl").Error(),
            "wait.jsonl:2: frame 2 comes after frame 5 (line 1); lines must be in frame order");
}

// The order is checked when the script is loaded, so the run must end with code 2 and name the
// file and line. The search covers only the first part of the message, as the output may hold
// other text around it.
TEST(InputScriptLoadTest, AScriptOutOfFrameOrderStopsTheStartWithCode2) {
  const ScriptFile file("{\"frame\": 20, \"click\": \"UpgradeHeightButton\"}\n{\"frame\": 10, \"quit\": true}\n");
  const auto run = testing::RunHeadless({"--input", file.Path()});
  EXPECT_EQ(run.exitCode, 2) << run.output;
  EXPECT_NE(run.output.find(file.Path() + ":2: frame 10 comes after frame 20"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace jg
