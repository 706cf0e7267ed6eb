#pragma once
// ScriptedInputSource: plays an input script back frame by frame, for automated play-tests. Each
// step fills the state in the frame it names: touches form that frame's touch list in file order;
// the mouse button stays held from "down" to "up"; a click presses on a UI button's centre and lets
// go in the next frame, if it can take a click at all (else a warning names it); pause and quit go
// to the callbacks the app sets. A "wait_scene" step holds the rest of the script until that scene is
// active, and the frames after it count from the scene's first frame; the scene probe the app sets
// names the active scene.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "platform/core/vector.h"
#include "platform/input/input_script.h"
#include "platform/input/input_source.h"

namespace jg {

class ScriptedInputSource : public InputSource {
 public:
  // Where a click on the named UI button lands: its screen centre, or why the button cannot take a
  // click now (absent, off screen, hidden, covered, not interactable).
  struct ClickTarget {
    Vector2 centre;
    std::string refusal;  // empty when the button can be clicked
  };
  using ButtonResolver = std::function<ClickTarget(const std::string& name)>;
  using PauseHandler = std::function<void(bool paused)>;
  using QuitHandler = std::function<void()>;
  // The name of the active scene.
  using SceneProbe = std::function<std::string()>;

  // A regular file of at most this size; hours of recorded play fit many times over.
  static constexpr std::size_t kMaxScriptBytes = 256u * 1024u * 1024u;
  static constexpr std::size_t kMaxShownPathLength = 120;

  // Reads and checks the whole file up front.
  static Result<InputScript> Load(const std::string& path);

  explicit ScriptedInputSource(InputScript script, ButtonResolver resolver = {});

  void SetButtonResolver(ButtonResolver resolver) { resolveButton_ = std::move(resolver); }
  void SetPauseHandler(PauseHandler handler) { onPause_ = std::move(handler); }
  void SetQuitHandler(QuitHandler handler) { onQuit_ = std::move(handler); }
  void SetSceneProbe(SceneProbe probe) { activeScene_ = std::move(probe); }

  // Every step has been played, a click's release included.
  bool Finished() const { return next_ == script_.steps.size() && !clickRelease_; }

  void Fill(InputState& state, std::int64_t frame) override;

 private:
  struct PendingRelease {
    Vector2 position;
    std::int64_t frame = 0;
  };

  void NoteSceneChange(std::int64_t frame);
  void WarnPassed(const ScriptStep& step) const;
  void ReleaseClick(InputState& state, std::int64_t frame);
  void Play(const ScriptedTouch& step, InputState& state, std::int64_t frame);
  void Play(const ScriptedMouse& step, InputState& state, std::int64_t frame);
  void Play(const ScriptedClick& step, InputState& state, std::int64_t frame);
  void Play(const ScriptedPause& step, InputState& state, std::int64_t frame);
  void Play(const ScriptedQuit& step, InputState& state, std::int64_t frame);
  void Play(const ScriptedWaitScene& step, InputState& state, std::int64_t frame);

  InputScript script_;
  std::size_t next_ = 0;
  std::optional<PendingRelease> clickRelease_;
  std::int64_t origin_ = 0;  // absolute frame = origin_ + the frame a step names
  std::string sceneName_;
  std::int64_t sceneFirstFrame_ = 1;
  ButtonResolver resolveButton_;
  PauseHandler onPause_;
  QuitHandler onQuit_;
  SceneProbe activeScene_;
};

}  // namespace jg
