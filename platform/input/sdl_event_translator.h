#pragma once
// SdlEventTranslator: turns SDL's input events into the frame's InputState. It calls nothing in SDL,
// so it runs on hand-made events without a window.
//
// Per frame: BeginFrame(), Apply() for each event, FinishFrame(). Touches get one entry per finger
// per frame, in the order the fingers went down; a finger still down with no event this frame is
// Stationary. A finger lifted in the frame it went down shows Began now and Ended in the next frame,
// so that a quick tap is never lost. Finger ids are small numbers, reused once a finger has ended.
// Mouse events that SDL makes up from touches, and touches made up from the mouse, are ignored: a
// touch is never also a click.

#include <SDL.h>

#include <optional>
#include <utility>
#include <vector>

#include "platform/input/input.h"
#include "platform/input/sdl_viewport.h"

namespace jg {

class SdlEventTranslator {
 public:
  explicit SdlEventTranslator(SdlViewport viewport = {}) : viewport_(viewport) {}

  void SetViewport(SdlViewport viewport) { viewport_ = viewport; }
  const SdlViewport& Viewport() const { return viewport_; }

  void BeginFrame();
  // Mouse events change the state at once; touch events are gathered until FinishFrame.
  void Apply(const SDL_Event& event, InputState& state);
  // The app lost the screen: every finger down is Canceled and a held mouse button is released.
  void CancelAll(InputState& state);
  void FinishFrame(InputState& state) const;

 private:
  struct TrackedFinger {
    SDL_TouchID device = 0;
    SDL_FingerID finger = 0;
    int id = 0;
    Vector2 position;
    std::optional<TouchPhase> phase;         // this frame's; none means Stationary
    std::optional<TouchPhase> endNextFrame;  // lifted in the frame it went down
  };

  void ApplyMouseButton(const SDL_MouseButtonEvent& button, InputState& state) const;
  void ApplyFingerDown(const SDL_TouchFingerEvent& touch);
  void ApplyFingerMotion(const SDL_TouchFingerEvent& touch);
  void ApplyFingerUp(const SDL_TouchFingerEvent& touch);
  void End(TrackedFinger& finger, TouchPhase phase);
  TrackedFinger* FindDown(const SDL_TouchFingerEvent& touch);
  int LowestFreeId() const;

  SdlViewport viewport_;
  std::vector<TrackedFinger> fingers_;
};

}  // namespace jg
