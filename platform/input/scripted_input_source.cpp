#include "platform/input/scripted_input_source.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/core/log.h"

namespace jg {

ScriptLoad ScriptedInputSource::Load(const std::string& path) {
  std::error_code ignored;
  std::ifstream file(path);
  // A folder opens like a file on Linux and reads as empty: a test that would silently do nothing.
  if (!file || std::filesystem::is_directory(path, ignored)) {
    return ScriptLoad{std::nullopt, path + ": cannot open the file"};
  }
  return ParseInputScript(file, path);
}

ScriptedInputSource::ScriptedInputSource(InputScript script, ButtonResolver resolver)
    : script_(std::move(script)), resolveButton_(std::move(resolver)) {}

void ScriptedInputSource::Fill(InputState& state, std::int64_t frame) {
  ReleaseClick(state, frame);
  SkipPassedSteps(frame);
  while (next_ < script_.steps.size() && script_.steps[next_].frame == frame) {
    const ScriptStep& step = script_.steps[next_++];
    std::visit([&](const auto& action) { Play(action, state, frame); }, step.action);
  }
}

// Only when the source joins a run already under way: those frames are gone for good.
void ScriptedInputSource::SkipPassedSteps(std::int64_t frame) {
  while (next_ < script_.steps.size() && script_.steps[next_].frame < frame) {
    const ScriptStep& step = script_.steps[next_++];
    Log::Warning("Scripted input: " + script_.fileName + ":" + std::to_string(step.line) + " is for frame " +
                 std::to_string(step.frame) + ", which has passed");
  }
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

}  // namespace jg
