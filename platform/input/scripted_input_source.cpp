#include "platform/input/scripted_input_source.h"

#include <sstream>

#include "platform/core/log.h"
#include "platform/core/printable_text.h"
#include "platform/core/regular_file.h"

namespace jg {

Result<InputScript> ScriptedInputSource::Load(const std::string& path) {
  // A folder would read as an empty script and a FIFO would block the start; only files are plays.
  Result<std::string> read = ReadRegularFile(path, kMaxScriptBytes);
  const std::string shown = PrintableText(path, kMaxShownPathLength);
  if (!read.Ok()) {
    return Failure{shown + ": cannot open the file (it " + read.Error() + ")"};
  }
  std::istringstream text(*std::move(read));
  return ParseInputScript(text, shown);
}

ScriptedInputSource::ScriptedInputSource(InputScript script, ButtonResolver resolver)
    : script_(std::move(script)), resolveButton_(std::move(resolver)) {}

void ScriptedInputSource::Fill(InputState& state, std::int64_t frame) {
  NoteSceneChange(frame);
  ReleaseClick(state, frame);
  while (next_ < script_.steps.size()) {
    const ScriptStep& step = script_.steps[next_];
    const std::int64_t due = origin_ + step.frame;
    if (due > frame) {
      break;
    }
    if (const auto* wait = std::get_if<ScriptedWaitScene>(&step.action)) {
      if (sceneName_ != wait->sceneName) {
        break;  // asked again next frame
      }
      origin_ = sceneFirstFrame_ - 1;
      ++next_;
      continue;
    }
    ++next_;
    if (due < frame) {
      WarnPassed(step);
      continue;
    }
    std::visit([&](const auto& action) { Play(action, state, frame); }, step.action);
  }
}

// The source is asked once every frame, so the first frame it sees a scene in is that scene's first.
void ScriptedInputSource::NoteSceneChange(std::int64_t frame) {
  if (!activeScene_) {
    return;
  }
  std::string name = activeScene_();
  if (name != sceneName_) {
    sceneName_ = std::move(name);
    sceneFirstFrame_ = frame;
  }
}

// Only when the source joins a run under way, or a scene it waits for started before the wait did:
// those frames are gone for good.
void ScriptedInputSource::WarnPassed(const ScriptStep& step) const {
  Log::Warning("Scripted input: " + script_.fileName + ":" + std::to_string(step.line) + " is for frame " +
               std::to_string(step.frame) + ", which has passed");
}

void ScriptedInputSource::ReleaseClick(InputState& state, std::int64_t frame) {
  if (!clickRelease_ || clickRelease_->frame > frame) {
    return;
  }
  state.mousePosition = clickRelease_->position;
  state.mouseHeld = false;
  state.mouseReleasedThisFrame = true;
  clickRelease_.reset();
}

void ScriptedInputSource::Play(const ScriptedTouch& step, InputState& state, std::int64_t /*frame*/) {
  state.touches.push_back(step.touch);
}

void ScriptedInputSource::Play(const ScriptedMouse& step, InputState& state, std::int64_t /*frame*/) {
  state.mousePosition = step.position;
  switch (step.kind) {
    case ScriptedMouseKind::Down:
      state.mousePressedThisFrame = true;
      state.mouseHeld = true;
      break;
    case ScriptedMouseKind::Up:
      state.mouseReleasedThisFrame = true;
      state.mouseHeld = false;
      break;
    case ScriptedMouseKind::Move: break;
  }
}

void ScriptedInputSource::Play(const ScriptedClick& step, InputState& state, std::int64_t frame) {
  const ClickTarget target =
      resolveButton_ ? resolveButton_(step.buttonName) : ClickTarget{{}, "no button named '" + step.buttonName + "'"};
  if (!target.refusal.empty()) {
    // A player could not press it either; pressing anyway would test a game nobody can play.
    Log::Warning("Scripted click: " + target.refusal + "; the click is skipped");
    return;
  }
  state.mousePosition = target.centre;
  state.mousePressedThisFrame = true;
  state.mouseHeld = true;
  clickRelease_ = PendingRelease{target.centre, frame + 1};
}

void ScriptedInputSource::Play(const ScriptedPause& step, InputState& /*state*/, std::int64_t /*frame*/) {
  if (onPause_) onPause_(step.paused);
}

void ScriptedInputSource::Play(const ScriptedQuit& /*step*/, InputState& /*state*/, std::int64_t /*frame*/) {
  if (onQuit_) onQuit_();
}

// Waits are resolved in Fill, never played.
void ScriptedInputSource::Play(const ScriptedWaitScene& /*step*/, InputState& /*state*/, std::int64_t /*frame*/) {}

}  // namespace jg
