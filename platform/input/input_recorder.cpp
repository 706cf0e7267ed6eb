/*
 * Turns the input state of each frame into JSON lines while passing the frame on to the wrapped
 * source. Fill stores the frame number, lets NoteScene settle which scene the frame counts from,
 * has the inner source fill the state and then writes down what it finds there. RecordPause and
 * RecordQuit add their lines between fills, numbered from the same frame_ and origin_.
 */
#include "platform/input/input_recorder.h"

#include <nlohmann/json.hpp>

#include <array>
#include <stdexcept>

namespace jg {
namespace {

using nlohmann::ordered_json;

// The phase indexes the table, so the words must stay in TouchPhase order and match the ones
// ReadTouch accepts.
const char* PhaseName(TouchPhase phase) {
  static constexpr std::array<const char*, 5> kNames = {"began", "moved", "stationary", "ended", "canceled"};
  return kNames[static_cast<std::size_t>(phase)];
}

// Coordinates go out as doubles: the shortest text that reads back as the same float.
ordered_json At(std::int64_t frame, const char* kind, const char* value, Vector2 position) {
  ordered_json line = ordered_json::object();
  line["frame"] = frame;
  line[kind] = value;
  line["x"] = static_cast<double>(position.x);
  line["y"] = static_cast<double>(position.y);
  return line;
}

}  // namespace

InputRecorder::InputRecorder(std::unique_ptr<InputSource> inner, const std::string& path, const std::string& header)
    : inner_(std::move(inner)), out_(path, std::ios::binary | std::ios::trunc) {
  if (!out_) {
    throw std::runtime_error("cannot write the recording " + path);
  }
  out_ << "# " << header << "\n" << std::flush;
}

void InputRecorder::Fill(InputState& state, std::int64_t frame) {
  frame_ = frame;
  NoteScene(frame);
  if (inner_) {
    inner_->Fill(state, frame);
  }
  RecordState(state);
}

// The reader sees a scene's first frame in the frame its source is first asked in that scene, as here.
void InputRecorder::NoteScene(std::int64_t frame) {
  if (!activeScene_) {
    return;
  }
  std::string name = activeScene_();
  if (sceneSeen_ && name == sceneName_) {
    return;
  }
  if (sceneSeen_) {
    WriteLine(ordered_json{{"wait_scene", name}}.dump());
    // For a change seen at frame 240 origin_ becomes 239, so this frame's lines are written as
    // frame 1. The first scene seen writes no wait and leaves origin_ alone.
    origin_ = frame - 1;
  }
  sceneSeen_ = true;
  sceneName_ = std::move(name);
}

void InputRecorder::RecordState(const InputState& state) {
  for (const Touch& touch : state.touches) {
    ordered_json line = At(ScriptFrame(), "touch", PhaseName(touch.phase), touch.position);
    line["finger"] = touch.fingerId;
    WriteLine(line.dump());
  }
  const Vector2 mouse = state.mousePosition;
  const bool moved = !mouseKnown_ || mouse.x != lastMouseX_ || mouse.y != lastMouseY_;
  if (state.mousePressedThisFrame) {
    WriteLine(At(ScriptFrame(), "mouse", "down", mouse).dump());
  }
  if (state.mouseReleasedThisFrame) {
    WriteLine(At(ScriptFrame(), "mouse", "up", mouse).dump());
  }
  // A press or release line already carries the position, so a move is written only without one.
  // In the first recorded frame a pointer at the default position is left out, since a blank
  // InputState starts there.
  if (moved && !state.mousePressedThisFrame && !state.mouseReleasedThisFrame && (mouseKnown_ || mouse != Vector2{})) {
    WriteLine(At(ScriptFrame(), "mouse", "move", mouse).dump());
  }
  mouseKnown_ = true;
  lastMouseX_ = mouse.x;
  lastMouseY_ = mouse.y;
}

void InputRecorder::RecordPause(bool paused) {
  WriteLine(ordered_json{{"frame", ScriptFrame()}, {"pause", paused}}.dump());
}

void InputRecorder::RecordQuit() { WriteLine(ordered_json{{"frame", ScriptFrame()}, {"quit", true}}.dump()); }

void InputRecorder::WriteLine(const std::string& json) { out_ << json << "\n" << std::flush; }

}  // namespace jg
