/*
 * Parses a JSON Lines script into a list of steps, stopping at the first line that breaks a rule.
 * ParseInputScript trims each line and hands it to ReadStep, which checks the JSON and the frame
 * and leaves the action to the reader for its key. The parser then gives the step its segment,
 * settles the frame of a wait that names none, and runs the checks that span several lines.
 * Helpers report trouble by throwing BadLine, which the parser turns into a Failure with file and
 * line.
 */
#include "platform/input/input_script.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/core/json_nesting.h"
#include <set>
#include <string_view>

namespace jg {
namespace {

using nlohmann::json;

// Thrown while reading one line; the loop turns it into "<file>:<line>: <reason>".
struct BadLine {
  std::string reason;
};

std::string Quoted(std::string_view key) { return "\"" + std::string(key) + "\""; }

// A key added here also needs a branch in ReadAction, whose last return takes whatever is left to
// be "quit".
constexpr std::array<std::string_view, 6> kActionKeys{"touch", "mouse", "click", "pause", "quit", "wait_scene"};

// Dropping '\r' lets files with Windows line ends parse. The result is a view into `text`, so it
// lasts only as long as the caller's buffer stays unchanged.
std::string_view Trim(std::string_view text) {
  constexpr std::string_view kBlank = " \t\r\n";
  const std::size_t first = text.find_first_not_of(kBlank);
  if (first == std::string_view::npos) {
    return {};
  }
  return text.substr(first, text.find_last_not_of(kBlank) - first + 1);
}

// The key must be present, and `maximum` must not be negative, as it is compared as unsigned. A
// number written as 12.0 is refused, because JSON reads it as floating point.
std::int64_t ReadInteger(const json& line, std::string_view key, std::int64_t minimum, std::int64_t maximum,
                         const std::string& rangeText) {
  const json& value = line.at(key);
  // Checked before the conversion to signed: 18446744073709551615 would otherwise turn into -1 and
  // be judged as that.
  const bool tooLargeForSigned =
      value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(maximum);
  if (!value.is_number_integer() || tooLargeForSigned) {
    throw BadLine{Quoted(key) + " must be " + rangeText};
  }
  const auto number = value.get<std::int64_t>();
  if (number < minimum || number > maximum) {
    throw BadLine{Quoted(key) + " must be " + rangeText};
  }
  return number;
}

// The range is tested as a double before narrowing, since converting a double beyond float's range
// is undefined. Whole numbers such as 540 are accepted too.
float ReadNumber(const json& line, std::string_view key) {
  if (!line.contains(key)) {
    throw BadLine{"missing " + Quoted(key)};
  }
  const json& value = line.at(key);
  // 1e300 is a JSON number too, but no float.
  if (!value.is_number() || !(std::abs(value.get<double>()) <= std::numeric_limits<float>::max())) {
    throw BadLine{Quoted(key) + " must be a number"};
  }
  return value.get<float>();
}

Vector2 ReadPosition(const json& line) { return {ReadNumber(line, "x"), ReadNumber(line, "y")}; }

// The value of a string field that must be one of a few words; returns its index in `words`.
template <std::size_t N>
std::size_t ReadWord(const json& line, std::string_view key, const std::array<std::string_view, N>& words) {
  // Callers cast the returned index straight to an enum, so `words` must follow the enum's order:
  // "up" is index 1 in ReadMouse, which is ScriptedMouseKind::Up. A value that is not a string
  // gets the same message as an unknown word.
  const json& value = line.at(key);
  if (value.is_string()) {
    const std::string& text = value.get_ref<const std::string&>();
    const auto it = std::find(words.begin(), words.end(), text);
    if (it != words.end()) {
      return static_cast<std::size_t>(it - words.begin());
    }
  }
  std::string choices;
  for (const std::string_view word : words) {
    choices += (choices.empty() ? "" : ", ") + std::string(word);
  }
  throw BadLine{Quoted(key) + " must be one of " + choices};
}

// `allowed` must include the action's own key; "frame" is accepted everywhere. This is what stops
// a misspelt optional field such as "fingr" from silently leaving the default in place.
void RequireOnlyFields(const json& line, std::initializer_list<std::string_view> allowed) {
  for (const auto& [key, value] : line.items()) {
    if (key != "frame" && std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
      throw BadLine{"unexpected field " + Quoted(key)};
    }
  }
}

ScriptedAction ReadTouch(const json& line) {
  RequireOnlyFields(line, {"touch", "x", "y", "finger"});
  constexpr std::array<std::string_view, 5> kPhases{"began", "moved", "stationary", "ended", "canceled"};
  Touch touch;
  touch.phase = static_cast<TouchPhase>(ReadWord(line, "touch", kPhases));
  touch.position = ReadPosition(line);
  // Without "finger" the touch belongs to finger 0, so two such touches in one frame are refused
  // by FingerCheck.
  if (line.contains("finger")) {
    touch.fingerId =
        static_cast<int>(ReadInteger(line, "finger", 0, std::numeric_limits<int>::max(), "an integer of at least 0"));
  }
  return ScriptedTouch{touch};
}

ScriptedAction ReadMouse(const json& line) {
  RequireOnlyFields(line, {"mouse", "x", "y"});
  constexpr std::array<std::string_view, 3> kKinds{"down", "up", "move"};
  const auto kind = static_cast<ScriptedMouseKind>(ReadWord(line, "mouse", kKinds));
  return ScriptedMouse{kind, ReadPosition(line)};
}

// Only the form of the name is checked; whether such a button exists is asked when the click is
// played.
ScriptedAction ReadClick(const json& line) {
  RequireOnlyFields(line, {"click"});
  const json& value = line.at("click");
  if (!value.is_string() || value.get_ref<const std::string&>().empty()) {
    throw BadLine{"\"click\" must be the name of a button"};
  }
  return ScriptedClick{value.get<std::string>()};
}

ScriptedAction ReadPause(const json& line) {
  RequireOnlyFields(line, {"pause"});
  if (!line.at("pause").is_boolean()) {
    throw BadLine{"\"pause\" must be true or false"};
  }
  return ScriptedPause{line.at("pause").get<bool>()};
}

ScriptedAction ReadWaitScene(const json& line) {
  RequireOnlyFields(line, {"wait_scene"});
  const json& value = line.at("wait_scene");
  if (!value.is_string() || value.get_ref<const std::string&>().empty()) {
    throw BadLine{"\"wait_scene\" must be the name of a scene"};
  }
  return ScriptedWaitScene{value.get<std::string>()};
}

ScriptedAction ReadQuit(const json& line) {
  RequireOnlyFields(line, {"quit"});
  // Comparing with a JSON true also refuses 1 and "true", which have other types.
  if (line.at("quit") != json(true)) {
    throw BadLine{"\"quit\" must be true"};
  }
  return ScriptedQuit{};
}

// Runs before the field checks, so a misspelt action is reported as unknown. The name given is the
// first field other than "frame" in key order, as json keeps its keys sorted. The returned view
// points at kActionKeys, not into the line.
std::string_view FindActionKey(const json& line) {
  std::vector<std::string_view> found;
  for (const std::string_view key : kActionKeys) {
    if (line.contains(key)) {
      found.push_back(key);
    }
  }
  if (found.size() > 1) {
    throw BadLine{"two actions on one line (" + Quoted(found[0]) + " and " + Quoted(found[1]) + ")"};
  }
  if (found.empty()) {
    for (const auto& [key, value] : line.items()) {
      if (key != "frame") {
        throw BadLine{"unknown action " + Quoted(key)};
      }
    }
    throw BadLine{"unknown action: the line has only a frame"};
  }
  return found.front();
}

ScriptedAction ReadAction(const json& line) {
  const std::string_view key = FindActionKey(line);
  if (key == "touch") return ReadTouch(line);
  if (key == "mouse") return ReadMouse(line);
  if (key == "click") return ReadClick(line);
  if (key == "pause") return ReadPause(line);
  if (key == "wait_scene") return ReadWaitScene(line);
  return ReadQuit(line);
}

ScriptStep ReadStep(std::string_view text, int lineNumber) {
  if (!JsonNestsWithin(text)) {
    throw BadLine{"nested more than " + std::to_string(kMaxJsonNesting) + " deep"};
  }
  // With exceptions off, a syntax error comes back as a discarded value and can be reported as a
  // BadLine like the rest.
  const json line = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (line.is_discarded()) {
    throw BadLine{"not JSON"};
  }
  if (!line.is_object()) {
    throw BadLine{"not a JSON object"};
  }
  // A wait needs no frame: by default it begins as soon as the lines before it have played (frame 0
  // here, settled by the parser, which knows those lines).
  const bool waits = line.contains("wait_scene");
  if (!line.contains("frame") && !waits) {
    throw BadLine{"missing \"frame\""};
  }
  // A frame read from the file is at least 1, so 0 can only mean a wait that named none.
  const std::int64_t frame =
      line.contains("frame")
          ? ReadInteger(line, "frame", 1, kMaxScriptFrame, "an integer from 1 to " + std::to_string(kMaxScriptFrame))
          : 0;
  return ScriptStep{frame, lineNumber, ReadAction(line)};
}

// Game code looks touches up by finger; a frame that lists one finger twice would be ambiguous.
class FingerCheck {
 public:
  void Add(const ScriptStep& step) {
    const auto* touch = std::get_if<ScriptedTouch>(&step.action);
    // The segment is part of the key because frame numbers start again after a wait: finger 0 may
    // touch in frame 5 of segment 0 and again in frame 5 of segment 1. Within one frame a second
    // line for a finger is refused whatever its phase.
    if (touch != nullptr && !fingersByFrame_[{step.segment, step.frame}].insert(touch->touch.fingerId).second) {
      throw BadLine{"finger " + std::to_string(touch->touch.fingerId) + " is already touching in frame " +
                    std::to_string(step.frame)};
    }
  }

 private:
  std::map<std::pair<int, std::int64_t>, std::set<int>> fingersByFrame_;
};

// A script reads top to bottom, as the frames pass; a line for an earlier frame than the one above it
// is a mistake that would otherwise play in an order nobody wrote. A line that starts a new count of
// frames (such as one that waits for a scene) calls Restart.
class FrameOrderCheck {
 public:
  void Add(const ScriptStep& step) {
    // An equal frame passes, so several lines can share one. After Restart lastFrame_ is 0, below
    // any settled frame, so the next line is accepted whatever its number.
    if (step.frame < lastFrame_) {
      throw BadLine{"frame " + std::to_string(step.frame) + " comes after frame " + std::to_string(lastFrame_) +
                    " (line " + std::to_string(lastLine_) + "); lines must be in frame order"};
    }
    lastFrame_ = step.frame;
    lastLine_ = step.line;
  }
  void Restart() { lastFrame_ = 0; }

 private:
  std::int64_t lastFrame_ = 0;
  int lastLine_ = 0;
};

}  // namespace

Result<InputScript> ParseInputScript(std::istream& text, const std::string& fileName) {
  InputScript script{fileName, {}};
  FingerCheck fingers;
  FrameOrderCheck order;
  int segment = 0;
  // Starts at 1 so that a wait with no lines before it in its segment begins in the first frame.
  std::int64_t latestInSegment = 1;
  std::string raw;
  for (int lineNumber = 1; std::getline(text, raw); ++lineNumber) {
    const std::string_view line = Trim(raw);
    if (line.empty() || line.front() == '#') {
      continue;
    }
    try {
      ScriptStep step = ReadStep(line, lineNumber);
      step.segment = segment;
      if (std::holds_alternative<ScriptedWaitScene>(step.action)) {
        // Must come before order.Add, which would take 0 for a step backwards. After lines for
        // frames 12 and 40, a bare wait gets frame 40 and stays in segment 0; the next line is in
        // segment 1 and may be for frame 1.
        if (step.frame == 0) step.frame = latestInSegment;
        order.Add(step);
        order.Restart();
        ++segment;
        latestInSegment = 1;
      } else {
        order.Add(step);
        latestInSegment = step.frame;
      }
      script.steps.push_back(std::move(step));
      // Needs the final segment and frame, so it runs last. The step is already in the list by
      // then, but a failure discards the whole script.
      fingers.Add(script.steps.back());
    } catch (const BadLine& bad) {
      return Failure{fileName + ":" + std::to_string(lineNumber) + ": " + bad.reason};
    }
  }
  return script;
}

}  // namespace jg
