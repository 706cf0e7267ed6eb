#pragma once
// InputScript: the actions of a scripted play-test, read from a JSON Lines file (--input FILE), one
// action per line:
//
//   {"frame": 12, "touch": "began", "x": 540, "y": 300, "finger": 0}
//   {"frame": 40, "mouse": "down", "x": 540, "y": 300}     down / up / move
//   {"frame": 90, "click": "PlayButton"}                    press on a UI button, release next frame
//   {"frame": 95, "pause": true}
//   {"frame": 99, "quit": true}
//   {"wait_scene": "GameScene"}                             the lines after it count from that scene
//
// Frames count from 1 and lines come in frame order (several lines may share a frame); after a
// "wait_scene" line they count again from the first frame of that scene (its first frame is 1), so a
// script does not depend on how long the scenes before it take. A frame on a "wait_scene" line is
// optional: the wait begins no earlier than that frame. Positions are screen pixels from the
// bottom-left. Blank lines and lines that start with '#' are skipped. The whole file is checked before
// play starts, so a typo stops the run
// with the file and line at once instead of quietly playing a different test.

#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/result.h"
#include "platform/input/input.h"

namespace jg {

struct ScriptedTouch {
  Touch touch;
};

enum class ScriptedMouseKind { Down, Up, Move };

struct ScriptedMouse {
  ScriptedMouseKind kind = ScriptedMouseKind::Move;
  Vector2 position;
};

struct ScriptedClick {
  std::string buttonName;
};

struct ScriptedPause {
  bool paused = false;
};

struct ScriptedQuit {};

struct ScriptedWaitScene {
  std::string sceneName;
};

using ScriptedAction =
    std::variant<ScriptedTouch, ScriptedMouse, ScriptedClick, ScriptedPause, ScriptedQuit, ScriptedWaitScene>;

// The last frame a script line may name (2^31 - 1): over a year at 60 frames a second, and far from
// where adding it to a scene's first frame could overflow.
inline constexpr std::int64_t kMaxScriptFrame = 2147483647;

struct ScriptStep {
  std::int64_t frame = 1;  // counted from the start of its segment
  int line = 0;            // where it came from, for messages
  ScriptedAction action;
  int segment = 0;  // how many "wait_scene" lines come before it
};

struct InputScript {
  std::string fileName;
  // In file order, which is frame order within each segment; a segment's "wait_scene" step ends it.
  std::vector<ScriptStep> steps;
};

// Reads a script from text, or gives the one message that says why it could not:
// "<file>:<line>: <reason>". `fileName` is only used in that message.
Result<InputScript> ParseInputScript(std::istream& text, const std::string& fileName);

}  // namespace jg
