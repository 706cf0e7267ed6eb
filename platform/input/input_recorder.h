#pragma once
// InputRecorder: writes what a frame's input was as an input script (the format ScriptedInputSource
// plays), so that any session, played by hand in the window or otherwise, can be played again with
// --input. It sits in front of the real source and records the state that source filled in: the
// touch list, the mouse button's edges and every move of the pointer. A change of scene starts a
// "wait_scene" line and the frames after it count from that scene's first frame, as the reader
// counts them; pauses and quits are recorded when the app tells it of them.
//
// The file starts with one '#' line of the run's inputs (the reader skips it), and every frame with
// something in it is flushed at once, so a recording survives the game dying mid-run.

#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "platform/input/input_source.h"

namespace jg {

class InputRecorder : public InputSource {
 public:
  using SceneProbe = std::function<std::string()>;

  // `inner` may be null (no input at all); `header` goes after the '#' of the first line.
  // Throws std::runtime_error when the file cannot be written.
  InputRecorder(std::unique_ptr<InputSource> inner, const std::string& path, const std::string& header);

  void SetSceneProbe(SceneProbe probe) { activeScene_ = std::move(probe); }

  void Fill(InputState& state, std::int64_t frame) override;

  // Called by the app when the player paused or resumed, or quit, in the frame last filled.
  void RecordPause(bool paused);
  void RecordQuit();

 private:
  void NoteScene(std::int64_t frame);
  void RecordState(const InputState& state);
  void WriteLine(const std::string& json);
  // Frames count from 1; a pause or quit before the first frame is filled lands on the first.
  std::int64_t ScriptFrame() const { return frame_ - origin_ > 0 ? frame_ - origin_ : 1; }

  std::unique_ptr<InputSource> inner_;
  std::ofstream out_;
  SceneProbe activeScene_;
  std::string sceneName_;
  bool sceneSeen_ = false;
  std::int64_t frame_ = 0;
  std::int64_t origin_ = 0;  // the frame before the current scene's first
  bool mouseKnown_ = false;
  float lastMouseX_ = 0.0f;
  float lastMouseY_ = 0.0f;
};

}  // namespace jg
