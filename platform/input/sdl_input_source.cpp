/*
 * Brackets the draining of SDL's queue with the translator's BeginFrame and FinishFrame. Events
 * take effect in queue order: a resize changes the mapping for the positions after it, and a pause
 * ends the fingers gathered before it. The handlers run inside Fill, before the frame's touches
 * are written to the state.
 */
#include "platform/input/sdl_input_source.h"

#include <algorithm>

#include "platform/core/screen.h"

namespace jg {

// MeasureViewport runs here while the object is still being built; it reads the window and the
// aspect, so those members must stay declared before translator_.
SdlInputSource::SdlInputSource(SDL_Window* window, int aspectWidth, int aspectHeight)
    : window_(window),
      aspectWidth_(aspectWidth),
      aspectHeight_(aspectHeight),
      translator_(MeasureViewport(Screen::Width(), Screen::Height())) {}

void SdlInputSource::Fill(InputState& state, std::int64_t /*frame*/) {
  translator_.BeginFrame();
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    if (const std::optional<SdlAppEvent> appEvent = ClassifySdlAppEvent(event)) {
      Handle(*appEvent, event, state);
    } else {
      translator_.Apply(event, state);
    }
  }
  translator_.FinishFrame(state);
}

void SdlInputSource::Handle(SdlAppEvent appEvent, const SDL_Event& event, InputState& state) {
  switch (appEvent) {
    case SdlAppEvent::Quit:
      // Quitting does not end the loop in Fill; later events are still handled.
      if (onQuit_) onQuit_();
      break;
    case SdlAppEvent::Resized: Resize(event); break;
    case SdlAppEvent::Paused: ChangePause(true, state); break;
    case SdlAppEvent::Resumed: ChangePause(false, state); break;
  }
}

void SdlInputSource::Resize(const SDL_Event& event) {
  if (event.window.data1 <= 0 || event.window.data2 <= 0) {
    return;  // minimising can report an empty window; the game keeps its last size
  }
  // The event's size is only a fallback for running without a window; otherwise both points and
  // pixels are measured afresh.
  const SdlViewport viewport = MeasureViewport(event.window.data1, event.window.data2);
  translator_.SetViewport(viewport);
  if (onResize_) onResize_(viewport.Picture().width, viewport.Picture().height);
}

void SdlInputSource::ChangePause(bool paused, InputState& state) {
  if (paused == paused_) {
    return;
  }
  paused_ = paused;
  if (paused) {
    // The lifts that happen while the app is away never reach it.
    translator_.CancelAll(state);
  }
  if (onPause_) onPause_(paused);
}

SdlViewport SdlInputSource::MeasureViewport(int fallbackWidth, int fallbackHeight) const {
  SdlViewport viewport{fallbackWidth, fallbackHeight, fallbackWidth, fallbackHeight, {}};
  if (window_ != nullptr) {
    SDL_GetWindowSize(window_, &viewport.windowWidth, &viewport.windowHeight);
    SDL_GetWindowSizeInPixels(window_, &viewport.pixelWidth, &viewport.pixelHeight);
  }
  // A minimised window can measure zero; never divide by it.
  viewport.windowWidth = std::max(viewport.windowWidth, 1);
  viewport.windowHeight = std::max(viewport.windowHeight, 1);
  viewport.pixelWidth = std::max(viewport.pixelWidth, 1);
  viewport.pixelHeight = std::max(viewport.pixelHeight, 1);
  // With either aspect number at 0 the picture stays empty, which Picture() reads as the whole
  // drawable.
  if (aspectWidth_ > 0 && aspectHeight_ > 0) {
    viewport.picture = Letterbox(viewport.pixelWidth, viewport.pixelHeight, aspectWidth_, aspectHeight_);
  }
  return viewport;
}

}  // namespace jg
