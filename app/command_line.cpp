/*
 * Turns the arguments and the environment into a CommandLineOptions, or into an exit code and
 * message for help, version and usage errors. ParseCommandLine drives an ArgumentReader: its
 * constructor declares the options to CLI11, Parse lets CLI11 store flags and raw text in its
 * members, and Convert, which must come after Parse, turns that text into numbers and paths. A bad
 * value is thrown as a CLI11 validation error, so CLI11's own complaints and those of the
 * conversion end in the same catch clause.
 */
#include "app/command_line.h"

#include <CLI/CLI.hpp>

#include "platform/input/input_script.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string_view>
#include <system_error>
#include <tuple>
#include <utility>

namespace jg {
namespace {

// The error text in ParseScreen and the help for --screen spell this number out, so a change here
// must be made there too.
constexpr int kMaxScreenSide = 16384;
// 9999-12-31 23:59:59 UTC, the last second a calendar date of four digits can name.
constexpr std::int64_t kLatestStartTime = 253'402'300'799;

// Only builds the error; the caller throws it. CLI11 puts the option name in front, as in "--log:
// expected a path, got ''".
CLI::ValidationError BadValue(const std::string& option, std::string_view expected, std::string_view got) {
  std::string reason(expected);
  reason += ", got '";
  reason += got;
  reason += '\'';
  return CLI::ValidationError(option, reason);
}

// The whole text must be the number: "12abc" and " 12" are mistakes, not 12.
template <typename Number>
std::optional<Number> ParseNumber(std::string_view text) {
  Number value{};
  const char* const end = text.data() + text.size();
  // from_chars ignores the locale, takes no leading plus sign, and reports a number too large for
  // the type as an error instead of wrapping it.
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc{} || stop != end) {
    return std::nullopt;
  }
  return value;
}

// `text` is the part that is parsed and `shown` is what the error quotes: for --screenshot that is
// the whole FRAME:PATH, so the user sees the argument as typed.
std::int64_t ParseFrame(const std::string& option, std::string_view text, std::string_view shown) {
  const std::optional<std::int64_t> frame = ParseNumber<std::int64_t>(text);
  // Frames are counted in 31 bits everywhere a number of them is added to another.
  if (!frame || *frame < 1 || *frame > kMaxScriptFrame) {
    throw BadValue(option, "expected a frame number from 1 to " + std::to_string(kMaxScriptFrame), shown);
  }
  return *frame;
}

std::int64_t ParseCount(const std::string& option, std::string_view text) {
  const std::optional<std::int64_t> count = ParseNumber<std::int64_t>(text);
  if (!count || *count < 1) {
    throw BadValue(option, "expected a whole number of 1 or more", text);
  }
  return *count;
}

double ParseFrameTime(std::string_view text) {
  const std::optional<double> dt = ParseNumber<double>(text);
  // from_chars accepts "inf" and "nan" as doubles. NaN would also pass the last test, since every
  // ordering comparison with it is false, so the finite check has to stay.
  if (!dt || !std::isfinite(*dt) || *dt <= 0.0) {
    throw BadValue("--dt", "expected a frame time in seconds greater than 0", text);
  }
  return *dt;
}

// Zero is a valid seed. Parsing as unsigned makes "-1" an error rather than the largest seed.
std::uint64_t ParseSeed(std::string_view text) {
  const std::optional<std::uint64_t> seed = ParseNumber<std::uint64_t>(text);
  if (!seed) {
    throw BadValue("--seed", "expected a whole number from 0 to 18446744073709551615", text);
  }
  return *seed;
}

std::int64_t ParseStartTime(std::string_view text) {
  const std::optional<std::int64_t> seconds = ParseNumber<std::int64_t>(text);
  if (!seconds || *seconds < 0 || *seconds > kLatestStartTime) {
    throw BadValue("--start-time", "expected whole seconds since 1970 UTC, from 0 to 253402300799", text);
  }
  return *seconds;
}

std::pair<int, int> ParseScreen(std::string_view text) {
  const std::size_t cross = text.find('x');
  std::optional<int> width;
  std::optional<int> height;
  // Without an 'x' both sides stay empty and get the format error. Only the first 'x' splits, so
  // "1x2x3" leaves "2x3" as the height, which is not a whole number and fails as well.
  if (cross != std::string_view::npos) {
    width = ParseNumber<int>(text.substr(0, cross));
    height = ParseNumber<int>(text.substr(cross + 1));
  }
  if (!width || !height) {
    throw BadValue("--screen", "expected WxH such as 1080x1920", text);
  }
  const auto fits = [](int side) { return side >= 1 && side <= kMaxScreenSide; };
  if (!fits(*width) || !fits(*height)) {
    throw BadValue("--screen", "expected a width and height from 1 to 16384", text);
  }
  return {*width, *height};
}

// Checks only that there is some text; whether the path exists or can be written is not looked at
// here.
std::filesystem::path ParsePath(const std::string& option, std::string_view text) {
  if (text.empty()) {
    throw BadValue(option, "expected a path", text);
  }
  return std::filesystem::path(text);
}

ScreenshotRequest ParseScreenshot(std::string_view text) {
  // Split at the first colon only, so the path itself may contain colons.
  const std::size_t colon = text.find(':');
  // Rejects a missing colon and an empty path. An empty frame, as in ":shot.png", passes this test
  // and is refused by ParseFrame.
  if (colon == std::string_view::npos || colon + 1 == text.size()) {
    throw BadValue("--screenshot", "expected FRAME:PATH such as 120:shot.png", text);
  }
  return {ParseFrame("--screenshot", text.substr(0, colon), text), std::filesystem::path(text.substr(colon + 1))};
}

// Tries XDG_DATA_HOME, then HOME, and throws when neither serves. An empty XDG_DATA_HOME is not
// absolute, so it falls through to HOME just as an unset one does.
std::filesystem::path DefaultDataDir(const Environment& env) {
  // The XDG base directory rules say a relative XDG_DATA_HOME is invalid and must be ignored.
  if (env.xdgDataHome && std::filesystem::path(*env.xdgDataHome).is_absolute()) {
    return std::filesystem::path(*env.xdgDataHome) / "jellyglide";
  }
  if (env.home && !env.home->empty()) {
    return std::filesystem::path(*env.home) / ".local" / "share" / "jellyglide";
  }
  throw CLI::ValidationError("--data-dir", "HOME is not set, so the data folder must be given");
}

// Values are read as text and converted here, so that every bad value is reported the same way.
class ArgumentReader {
 public:
  // The options are declared in the body, when all members exist, because CLI11 is handed
  // references to them. The reader must therefore stay in place until Parse is done.
  ArgumentReader() {
    app_.description("jellyglide: a portrait arcade game");
    app_.set_version_flag("--version", std::string("jellyglide ") + JG_VERSION, "Print the version and exit");
    DeclareOptions();
  }

  void Parse(int argc, const char* const* argv) {
    // CLI11 takes the arguments last first.
    std::vector<std::string> arguments;
    // Stops at 1 to leave out the program name: "jellyglide --frames 5" becomes {"5", "--frames"}.
    for (int i = argc - 1; i >= 1; --i) {
      arguments.emplace_back(argv[i]);
    }
    app_.parse(std::move(arguments));
  }

  // Throws at the first bad value, with the run options converted before the files, so one mistake
  // is reported at a time.
  CommandLineOptions Convert(const Environment& env) const {
    CommandLineOptions options;
    options.headless = headless_;
    options.devBuild = devBuild_;
    options.autoplay = autoplay_;
    ConvertRun(options);
    ConvertFiles(options, env);
    return options;
  }

  std::string Help() const { return app_.help(); }

 private:
  void DeclareOptions() {
    Flag("--headless", headless_, "Run without a window, at a fixed frame time");
    Text("--frames", "N", "Quit after frame N (1 or more)");
    Text("--dt", "SECONDS", "Frame time of headless runs (default 1/60)");
    Text("--seed", "N", "Random seed, unsigned 64-bit (default: from the clock)");
    Text("--start-time", "EPOCH", "Headless: the world clock starts at EPOCH seconds since 1970 UTC (default: now)");
    // Both options are looked up by name, so they must be declared before this line. The same
    // holds for the --rounds and --autoplay rules below.
    app_.get_option("--start-time")->needs("--headless");
    Text("--data-dir", "DIR",
         "Folder for saves and settings (default $XDG_DATA_HOME/jellyglide, else ~/.local/share/jellyglide)");
    Text("--settings", "FILE", "Settings file (default DIR/settings.json when present)");
    Text("--log", "FILE", "Also write the debug log to FILE");
    Text("--stats", "FILE",
         "Write one CSV row of frame figures (times, objects, bodies, allocations, memory) per frame");
    Text("--screen", "WxH", "Screen size in pixels, each side 1 to 16384 (default 1080x1920)");
    Flag("--dev-build", devBuild_, "Enable the developer tools");
    Text("--input", "FILE", "Play the scripted input in FILE");
    Text("--record", "FILE", "Write what the player did to FILE as an input script for --input");
    Flag("--autoplay", autoplay_, "Let the game play itself");
    Text("--rounds", "N", "With --autoplay: quit after N finished rounds (1 or more)");
    app_.get_option("--rounds")->needs("--autoplay");
    app_.get_option("--autoplay")->excludes("--input");
    // Each --screenshot takes exactly one value, and repeats add to the list instead of being
    // refused as a second use.
    app_.add_option("--screenshot", screenshots_, "Save frame FRAME as an image at PATH; repeatable")
        ->type_name("FRAME:PATH")
        ->expected(1)
        ->allow_extra_args(false)
        ->take_all();
  }

  // Without the override ban CLI11 would also accept a value on the flag, such as
  // --headless=false.
  void Flag(const std::string& name, bool& target, const std::string& help) {
    app_.add_flag(name, target, help)->disable_flag_override();
  }

  void Text(const std::string& name, const std::string& typeName, const std::string& help) {
    // Map nodes never move, so CLI11 may keep writing into this string.
    app_.add_option(name, text_[name], help)->type_name(typeName);
  }

  // Presence is asked of CLI11 and not of text_, which has an entry for every text option from its
  // declaration on. The view points into text_, so it must not outlive the reader.
  std::optional<std::string_view> Given(const std::string& name) const {
    if (app_.count(name) == 0) {
      return std::nullopt;
    }
    return text_.at(name);
  }

  // An option that was not given leaves its field untouched, so the defaults are those written in
  // CommandLineOptions.
  void ConvertRun(CommandLineOptions& options) const {
    if (const auto frames = Given("--frames")) {
      options.frames = ParseFrame("--frames", *frames, *frames);
    }
    if (const auto dt = Given("--dt")) {
      options.dt = ParseFrameTime(*dt);
    }
    if (const auto seed = Given("--seed")) {
      options.seed = ParseSeed(*seed);
    }
    if (const auto start = Given("--start-time")) {
      options.startTime = ParseStartTime(*start);
    }
    if (const auto rounds = Given("--rounds")) {
      options.rounds = ParseCount("--rounds", *rounds);
    }
    if (const auto screen = Given("--screen")) {
      std::tie(options.screenWidth, options.screenHeight) = ParseScreen(*screen);
      // Tells a typed 1080x1920 apart from the default of the same size.
      options.screenGiven = true;
    }
    for (const std::string& screenshot : screenshots_) {
      options.screenshots.push_back(ParseScreenshot(screenshot));
    }
  }

  void ConvertFiles(CommandLineOptions& options, const Environment& env) const {
    const auto dataDir = Given("--data-dir");
    // The default is worked out only when --data-dir is absent, so a process without HOME can
    // still start by naming the folder.
    options.dataDir = dataDir ? ParsePath("--data-dir", *dataDir) : DefaultDataDir(env);
    if (const auto file = Given("--settings")) {
      options.settingsFile = ParsePath("--settings", *file);
    }
    if (const auto file = Given("--log")) {
      options.logFile = ParsePath("--log", *file);
    }
    if (const auto file = Given("--stats")) {
      options.statsFile = ParsePath("--stats", *file);
    }
    if (const auto file = Given("--input")) {
      options.inputFile = ParsePath("--input", *file);
    }
    if (const auto file = Given("--record")) {
      options.recordFile = ParsePath("--record", *file);
    }
  }

  CLI::App app_{"", "jellyglide"};
  bool headless_ = false;
  bool devBuild_ = false;
  bool autoplay_ = false;
  // Raw text by option name, dashes included; empty until Parse fills it.
  std::map<std::string, std::string, std::less<>> text_;
  std::vector<std::string> screenshots_;
};

// A value echoed back in an error may hold a newline; the message must stay one line.
std::string OneLine(std::string text) {
  for (char& c : text) {
    if (c == '\n' || c == '\r') {
      c = ' ';
    }
  }
  return text;
}

// CLI11 ends its help text with a newline, while CommandLineExit promises a message without one.
std::string WithoutTrailingNewlines(std::string text) {
  while (!text.empty() && text.back() == '\n') {
    text.pop_back();
  }
  return text;
}

Failure<CommandLineExit> ExitWith(int code, std::string message) { return {{code, std::move(message)}}; }

}  // namespace

// An unset variable becomes nullopt and an empty one an empty string. The value is copied at once,
// since a later change to the environment may invalidate getenv's pointer.
Environment Environment::FromProcess() {
  const auto read = [](const char* name) -> std::optional<std::string> {
    const char* value = std::getenv(name);
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
  };
  // The order must match the fields of Environment: home first, then xdgDataHome.
  return {read("HOME"), read("XDG_DATA_HOME")};
}

Result<CommandLineOptions, CommandLineExit> ParseCommandLine(int argc, const char* const* argv,
                                                             const Environment& env) {
  // Declared outside the try block because the help handler still needs it.
  ArgumentReader reader;
  try {
    reader.Parse(argc, argv);
    // CallForHelp and CallForVersion derive from ParseError, so their handlers must stay ahead of
    // the general one; otherwise --help would end as a usage error with code 2.
    return reader.Convert(env);
  } catch (const CLI::CallForHelp&) {
    return ExitWith(0, WithoutTrailingNewlines(reader.Help()));
  } catch (const CLI::CallForVersion& version) {
    return ExitWith(0, version.what());
  } catch (const CLI::ParseError& error) {
    return ExitWith(kUsageExitCode, OneLine(error.what()));
  }
}

}  // namespace jg
