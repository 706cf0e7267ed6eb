#pragma once
// SdlInputSource: the one place that takes events off SDL's queue. Input events go through the
// translator into the frame's state; application events go to the callbacks the app sets.
//
// Pausing is reported once per change: a phone that backgrounds and minimises the window at the same
// time pauses once, and restoring a window that was merely maximised resumes nothing.

#include <SDL.h>

#include <functional>

#include "platform/input/input_source.h"
#include "platform/input/sdl_app_event.h"
#include "platform/input/sdl_event_translator.h"

namespace jg {

class SdlInputSource : public InputSource {
 public:
  using QuitHandler = std::function<void()>;
  using ResizeHandler = std::function<void(int pixelWidth, int pixelHeight)>;
  using PauseHandler = std::function<void(bool paused)>;

  // The window belongs to the renderer; it must outlive this source. Without a window (tests) the
  // screen is the Screen size, one pixel per window point. The picture keeps the aspect
  // aspectWidth:aspectHeight inside the window, letterboxed; the resize handler hears its size.
  explicit SdlInputSource(SDL_Window* window = nullptr, int aspectWidth = 0, int aspectHeight = 0);

  void SetQuitHandler(QuitHandler handler) { onQuit_ = std::move(handler); }
  void SetResizeHandler(ResizeHandler handler) { onResize_ = std::move(handler); }
  void SetPauseHandler(PauseHandler handler) { onPause_ = std::move(handler); }

  void Fill(InputState& state, std::int64_t frame) override;

 private:
  void Handle(SdlAppEvent appEvent, const SDL_Event& event, InputState& state);
  void Resize(const SDL_Event& event);
  void ChangePause(bool paused, InputState& state);
  SdlViewport MeasureViewport(int fallbackWidth, int fallbackHeight) const;

  SDL_Window* window_;
  int aspectWidth_;
  int aspectHeight_;
  SdlEventTranslator translator_;
  QuitHandler onQuit_;
  ResizeHandler onResize_;
  PauseHandler onPause_;
  bool paused_ = false;
};

}  // namespace jg
