/*
 * Exercises the command-line parser as a pure function of the arguments and a given environment,
 * so no test reads the real home folder or process variables. Parse builds an argv and returns
 * either the options or an exit, which holds a code and a message. Asking for help or the version
 * also takes the exit path, with code 0, while a usage error has code 2. Two parameterised suites
 * hold the tables for the data folder and for refused input; the other tests cover accepted values
 * and exact messages.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace jg {
namespace {

// A home folder and no data folder variable, the environment used when a test does not care about
// either.
const Environment kPlayerEnv{"/home/player", std::nullopt};

// Puts the program name in front, as a real argv has it, so tests list just what a player would
// type. The pointers borrow from the caller's strings, which outlive the parse call.
Result<CommandLineOptions, CommandLineExit> Parse(const std::vector<std::string>& arguments,
                                                  const Environment& env = kPlayerEnv) {
  std::vector<const char*> argv{"jellyglide"};
  for (const std::string& argument : arguments) {
    argv.push_back(argument.c_str());
  }
  return ParseCommandLine(static_cast<int>(argv.size()), argv.data(), env);
}

TEST(CommandLineTest, NoArgumentsRunWithDefaults) {
  const Result<CommandLineOptions, CommandLineExit> outcome = Parse({});
  // Stops the test here on a parse failure, since the options below may be read only from a
  // successful result.
  ASSERT_TRUE(outcome.Ok()) << outcome.Error().message;
  const CommandLineOptions& options = *outcome;
  EXPECT_FALSE(options.headless);
  // Frames, seed, files and the like are optionals, so an option that was not given can be told
  // from one given with any value.
  EXPECT_FALSE(options.frames);
  EXPECT_DOUBLE_EQ(options.dt, 1.0 / 60.0);
  EXPECT_FALSE(options.seed);
  EXPECT_EQ(options.dataDir, "/home/player/.local/share/jellyglide");
  EXPECT_FALSE(options.settingsFile);
  EXPECT_FALSE(options.logFile);
  EXPECT_EQ(options.screenWidth, 1080);
  EXPECT_EQ(options.screenHeight, 1920);
  EXPECT_FALSE(options.devBuild);
  EXPECT_FALSE(options.inputFile);
  EXPECT_TRUE(options.screenshots.empty());
}

TEST(CommandLineTest, EmptyArgvRunsWithDefaults) {
  // A process can be started with no arguments at all, not even its own name. The parser must then
  // not read argv[0] as text.
  const char* const argv[] = {nullptr};
  const Result<CommandLineOptions, CommandLineExit> outcome = ParseCommandLine(0, argv, kPlayerEnv);
  EXPECT_TRUE(outcome.Ok()) << outcome.Error().message;
}

// Gives the options together, so a value stored in the wrong field shows up. The seed is 2^64 - 1,
// the largest unsigned 64-bit number, which a signed or floating-point parse could not hold
// exactly.
TEST(CommandLineTest, EveryOptionReachesItsField) {
  const Result<CommandLineOptions, CommandLineExit> outcome =
      Parse({"--headless", "--frames", "600",        "--dt",        "0.02",    "--seed",     "18446744073709551615",
             "--data-dir", "/srv/jg",  "--settings", "ops.json",    "--log",   "run.log",    "--stats",
             "frames.csv", "--screen", "720x1280",   "--dev-build", "--input", "level1.txt", "--screenshot",
             "30:a.png"});
  ASSERT_TRUE(outcome.Ok()) << outcome.Error().message;
  const CommandLineOptions& options = *outcome;
  EXPECT_TRUE(options.headless);
  EXPECT_EQ(options.frames, 600);
  EXPECT_DOUBLE_EQ(options.dt, 0.02);
  EXPECT_EQ(options.seed, 18446744073709551615ULL);
  EXPECT_EQ(options.dataDir, "/srv/jg");
  EXPECT_EQ(options.settingsFile, std::filesystem::path("ops.json"));
  EXPECT_EQ(options.logFile, std::filesystem::path("run.log"));
  EXPECT_EQ(options.statsFile, std::filesystem::path("frames.csv"));
  EXPECT_EQ(options.screenWidth, 720);
  EXPECT_EQ(options.screenHeight, 1280);
  EXPECT_TRUE(options.devBuild);
  EXPECT_EQ(options.inputFile, std::filesystem::path("level1.txt"));
  EXPECT_EQ(options.screenshots, (std::vector<ScreenshotRequest>{{30, "a.png"}}));
}

TEST(CommandLineTest, AutoplayTakesARoundCount) {
  const Result<CommandLineOptions, CommandLineExit> outcome = Parse({"--autoplay", "--rounds", "50"});
  ASSERT_TRUE(outcome.Ok()) << outcome.Error().message;
  EXPECT_TRUE(outcome->autoplay);
  EXPECT_EQ(outcome->rounds, 50);
  EXPECT_FALSE(Parse({})->autoplay);
  // Without a count the field stays empty and is not filled with a default number.
  EXPECT_FALSE(Parse({"--autoplay"})->rounds);
}

TEST(CommandLineTest, AHeadlessRunTakesAStartTimeForItsWorldClock) {
  const Result<CommandLineOptions, CommandLineExit> outcome = Parse({"--headless", "--start-time", "1767225600"});
  ASSERT_TRUE(outcome.Ok()) << outcome.Error().message;
  EXPECT_EQ(outcome->startTime, 1767225600);
  // Zero is a valid start time and must not be taken for a missing one: an empty optional would
  // not compare equal to 0.
  EXPECT_EQ(Parse({"--headless", "--start-time", "0"})->startTime, 0);
  // The largest accepted value, the last second of the year 9999 in UTC. It needs a 64-bit field,
  // and one second more is refused in the table of bad command lines.
  EXPECT_EQ(Parse({"--headless", "--start-time", "253402300799"})->startTime, 253402300799);
  EXPECT_FALSE(Parse({"--headless"})->startTime) << "the real clock by default";
}

// Both ends of the allowed range in one argument. The neighbours just outside, 0 and 16385, are
// among the refused cases.
TEST(CommandLineTest, ScreenSidesAtTheLimitsAreAccepted) {
  const Result<CommandLineOptions, CommandLineExit> outcome = Parse({"--screen", "1x16384"});
  ASSERT_TRUE(outcome.Ok()) << outcome.Error().message;
  EXPECT_EQ(outcome->screenWidth, 1);
  EXPECT_EQ(outcome->screenHeight, 16384);
}

// The split is at the first colon, so "1:shots/a:b.png" means frame 1 and the path
// "shots/a:b.png". Requests keep the order in which they were typed, with frame 90 staying ahead
// of frame 1.
TEST(CommandLineTest, ScreenshotsRepeatInOrderAndPathsMayHoldColons) {
  const Result<CommandLineOptions, CommandLineExit> outcome =
      Parse({"--screenshot", "90:late.png", "--screenshot", "1:shots/a:b.png"});
  ASSERT_TRUE(outcome.Ok()) << outcome.Error().message;
  EXPECT_EQ(outcome->screenshots, (std::vector<ScreenshotRequest>{{90, "late.png"}, {1, "shots/a:b.png"}}));
}

struct DataDirCase {
  const char* name;
  Environment env;
  std::vector<std::string> arguments;
  const char* expected;
};

// GoogleTest finds this overload through the type's namespace and prints the case name in place of
// the raw bytes of the struct.
void PrintTo(const DataDirCase& c, std::ostream* os) { *os << c.name; }

class DataDirTest : public ::testing::TestWithParam<DataDirCase> {};

TEST_P(DataDirTest, ResolvesTheDataFolder) {
  const Result<CommandLineOptions, CommandLineExit> outcome = Parse(GetParam().arguments, GetParam().env);
  ASSERT_TRUE(outcome.Ok()) << outcome.Error().message;
  EXPECT_EQ(outcome->dataDir, GetParam().expected);
}

// The option wins, then an absolute XDG folder, then the home folder. An empty or relative XDG
// value counts as unset. The program's own subfolder is added to the XDG and home paths, whereas
// the option's path is taken as given. The last argument turns each case name into a test name, so
// names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    CommandLineTest, DataDirTest,
    ::testing::Values(DataDirCase{"XdgSet", {"/home/p", "/xdg/data"}, {}, "/xdg/data/jellyglide"},
                      DataDirCase{"XdgEmpty", {"/home/p", ""}, {}, "/home/p/.local/share/jellyglide"},
                      DataDirCase{"XdgUnset", {"/home/p", std::nullopt}, {}, "/home/p/.local/share/jellyglide"},
                      DataDirCase{"XdgRelativeIsIgnored", {"/home/p", "data"}, {}, "/home/p/.local/share/jellyglide"},
                      DataDirCase{"OptionWinsOverXdg", {"/home/p", "/xdg/data"}, {"--data-dir", "/srv/jg"}, "/srv/jg"},
                      DataDirCase{
                          "OptionNeedsNoHome", {std::nullopt, std::nullopt}, {"--data-dir", "/srv/jg"}, "/srv/jg"}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadCommandLine {
  const char* name;
  std::vector<std::string> arguments;
  // Some rows name the allowed range here instead, which also pins the limits that the message
  // quotes.
  const char* mentions;  // the option, or the stray argument, the message must name
};

void PrintTo(const BadCommandLine& c, std::ostream* os) { *os << c.name; }

class BadCommandLineTest : public ::testing::TestWithParam<BadCommandLine> {};

// A refused command line must leave with code 2 and a single line that lets the player find the
// culprit. The line break check matters for the row whose value itself contains one: echoing it
// raw would split the message.
TEST_P(BadCommandLineTest, ExitsWithUsageErrorOnOneLine) {
  const Result<CommandLineOptions, CommandLineExit> outcome = Parse(GetParam().arguments);
  EXPECT_FALSE(outcome.Ok());
  EXPECT_EQ(outcome.Error().exitCode, 2);
  EXPECT_NE(outcome.Error().message.find(GetParam().mentions), std::string::npos) << outcome.Error().message;
  EXPECT_EQ(outcome.Error().message.find('\n'), std::string::npos) << outcome.Error().message;
}

// Many rows sit just past a limit: 2147483648 is 2^31 and 18446744073709551616 is 2^64. "0x100" is
// a width of 0 and a height of 100, not a hexadecimal number. A screenshot option takes one value,
// so a second one is reported as a stray argument under its own text. Others are valid alone but
// not in that combination: rounds need autoplay, a start time needs a headless run, and autoplay
// excludes an input script.
INSTANTIATE_TEST_SUITE_P(
    CommandLineTest, BadCommandLineTest,
    ::testing::Values(
        BadCommandLine{"FramesZero", {"--frames", "0"}, "--frames"},
        BadCommandLine{"FramesNegative", {"--frames", "-3"}, "--frames"},
        BadCommandLine{"FramesNotANumber", {"--frames", "ten"}, "--frames"},
        BadCommandLine{"FramesTrailingText", {"--frames", "12abc"}, "--frames"},
        BadCommandLine{"FramesPast31Bits", {"--frames", "2147483648"}, "from 1 to 2147483647"},
        BadCommandLine{
            "ScreenshotFramePastInt64", {"--screenshot", "9223372036854775807:a.png"}, "from 1 to 2147483647"},
        BadCommandLine{"FramesOverflow", {"--frames", "99999999999999999999"}, "--frames"},
        BadCommandLine{"FramesMissingValue", {"--frames"}, "--frames"},
        BadCommandLine{"FramesTwice", {"--frames", "1", "--frames", "2"}, "--frames"},
        BadCommandLine{"DtZero", {"--dt", "0"}, "--dt"}, BadCommandLine{"DtNegative", {"--dt", "-0.5"}, "--dt"},
        BadCommandLine{"DtInfinite", {"--dt", "inf"}, "--dt"}, BadCommandLine{"DtNan", {"--dt", "nan"}, "--dt"},
        BadCommandLine{"DtNotANumber", {"--dt", "fast"}, "--dt"},
        BadCommandLine{"SeedNegative", {"--seed", "-1"}, "--seed"},
        BadCommandLine{"SeedOverflow", {"--seed", "18446744073709551616"}, "--seed"},
        BadCommandLine{"SeedHex", {"--seed", "0x10"}, "--seed"},
        BadCommandLine{"ScreenNoHeight", {"--screen", "10x"}, "--screen"},
        BadCommandLine{"ScreenNoWidth", {"--screen", "x10"}, "--screen"},
        BadCommandLine{"ScreenNoCross", {"--screen", "720"}, "--screen"},
        BadCommandLine{"ScreenThreeParts", {"--screen", "720x1280x2"}, "--screen"},
        BadCommandLine{"ScreenZeroWidth", {"--screen", "0x100"}, "--screen"},
        BadCommandLine{"ScreenTooTall", {"--screen", "100x16385"}, "--screen"},
        BadCommandLine{"ScreenNewlineStaysOnOneLine", {"--screen", "10\nx"}, "--screen"},
        BadCommandLine{"ScreenshotNoColon", {"--screenshot", "shot.png"}, "--screenshot"},
        BadCommandLine{"ScreenshotNoPath", {"--screenshot", "10:"}, "--screenshot"},
        BadCommandLine{"ScreenshotNoFrame", {"--screenshot", ":a.png"}, "--screenshot"},
        BadCommandLine{"ScreenshotFrameZero", {"--screenshot", "0:a.png"}, "--screenshot"},
        BadCommandLine{"ScreenshotTwoValuesAtOnce", {"--screenshot", "1:a.png", "2:b.png"}, "2:b.png"},
        BadCommandLine{"DataDirEmpty", {"--data-dir", ""}, "--data-dir"},
        BadCommandLine{"SettingsEmpty", {"--settings", ""}, "--settings"},
        BadCommandLine{"LogEmpty", {"--log", ""}, "--log"}, BadCommandLine{"StatsEmpty", {"--stats", ""}, "--stats"},
        BadCommandLine{"InputEmpty", {"--input", ""}, "--input"},
        BadCommandLine{"RoundsZero", {"--autoplay", "--rounds", "0"}, "--rounds"},
        BadCommandLine{"RoundsNotANumber", {"--autoplay", "--rounds", "many"}, "--rounds"},
        BadCommandLine{"RoundsWithoutAutoplay", {"--rounds", "3"}, "--rounds"},
        BadCommandLine{"StartTimeNegative", {"--headless", "--start-time", "-1"}, "--start-time"},
        BadCommandLine{"StartTimePastYear9999", {"--headless", "--start-time", "253402300800"}, "--start-time"},
        BadCommandLine{"StartTimeWithAFraction", {"--headless", "--start-time", "1767225600.5"}, "--start-time"},
        BadCommandLine{"StartTimeInAWindow", {"--start-time", "1767225600"}, "--start-time"},
        BadCommandLine{"AutoplayWithAScript", {"--autoplay", "--input", "a.jsonl"}, "--input"},
        BadCommandLine{"FlagWithValue", {"--headless=yes"}, "headless"},
        BadCommandLine{"UnknownOption", {"--turbo"}, "--turbo"}, BadCommandLine{"StrayArgument", {"level3"}, "level3"}),
    [](const auto& info) { return std::string(info.param.name); });

// Pins the full wording once, so the table can get by with looking for a fragment. The value is
// quoted as typed, which makes an odd or empty one visible.
TEST(CommandLineTest, BadValueMessageSaysWhatWasExpectedAndWhatCame) {
  EXPECT_EQ(Parse({"--screen", "10x"}).Error().message, "--screen: expected WxH such as 1080x1920, got '10x'");
}

// With neither variable there is nothing to derive a folder from, so the parser refuses to guess
// and names the option that settles it.
TEST(CommandLineTest, WithoutHomeOrDataDirTheDataFolderMustBeGiven) {
  const Result<CommandLineOptions, CommandLineExit> outcome = Parse({}, Environment{std::nullopt, std::nullopt});
  EXPECT_FALSE(outcome.Ok());
  EXPECT_EQ(outcome.Error().exitCode, 2);
  EXPECT_NE(outcome.Error().message.find("--data-dir"), std::string::npos) << outcome.Error().message;
}

// Help counts as an exit rather than as options, so Ok is false although nothing went wrong. The
// zero code is what sets it apart from a usage error.
TEST(CommandLineTest, HelpListsTheOptionsAndExitsCleanly) {
  const Result<CommandLineOptions, CommandLineExit> outcome = Parse({"--help"});
  EXPECT_FALSE(outcome.Ok());
  EXPECT_EQ(outcome.Error().exitCode, 0);
  for (const char* option : {"--headless", "--frames", "--screen", "--screenshot", "--data-dir", "--version"}) {
    EXPECT_NE(outcome.Error().message.find(option), std::string::npos) << option;
  }
}

TEST(CommandLineTest, VersionPrintsTheBuildVersionAndExitsCleanly) {
  const Result<CommandLineOptions, CommandLineExit> outcome = Parse({"--version"});
  EXPECT_FALSE(outcome.Ok());
  EXPECT_EQ(outcome.Error().exitCode, 0);
  // JG_VERSION comes from the build as a string literal, so the test follows a version change
  // without being edited.
  EXPECT_EQ(outcome.Error().message, std::string("jellyglide ") + JG_VERSION);
}

}  // namespace
}  // namespace jg
