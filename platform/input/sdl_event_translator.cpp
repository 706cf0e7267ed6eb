/*
 * Keeps a list of tracked fingers across frames and folds SDL touch events into it, while mouse
 * events are written straight into the InputState. Between frames the list carries both the
 * fingers still down and any ending held back for the next frame, so BeginFrame has to run before
 * the frame's events and FinishFrame after them. Lookups skip a finger that has ended or is about
 * to, so an SDL id used again starts a new entry.
 */
#include "platform/input/sdl_event_translator.h"

#include <algorithm>

namespace jg {
namespace {

bool HasEnded(std::optional<TouchPhase> phase) { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }

}  // namespace

void SdlEventTranslator::BeginFrame() {
  // Goes before the loop: the endings removed here were there for the last FinishFrame, while
  // those the loop brings in must last until the next.
  std::erase_if(fingers_, [](const TrackedFinger& finger) { return HasEnded(finger.phase); });
  for (TrackedFinger& finger : fingers_) {
    // A tap within frame 1 holds Began with Ended waiting; frame 2 moves Ended into phase, and
    // frame 3 erases the finger.
    finger.phase = std::exchange(finger.endNextFrame, std::nullopt);
  }
}

void SdlEventTranslator::Apply(const SDL_Event& event, InputState& state) {
  switch (event.type) {
    case SDL_MOUSEMOTION:
      if (event.motion.which != SDL_TOUCH_MOUSEID) {
        state.mousePosition =
            viewport_.FromWindow(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: ApplyMouseButton(event.button, state); break;
    case SDL_FINGERDOWN: ApplyFingerDown(event.tfinger); break;
    case SDL_FINGERMOTION: ApplyFingerMotion(event.tfinger); break;
    case SDL_FINGERUP: ApplyFingerUp(event.tfinger); break;
    default: break;
  }
}

void SdlEventTranslator::ApplyMouseButton(const SDL_MouseButtonEvent& button, InputState& state) const {
  if (button.which == SDL_TOUCH_MOUSEID || button.button != SDL_BUTTON_LEFT) {
    return;
  }
  state.mousePosition = viewport_.FromWindow(static_cast<float>(button.x), static_cast<float>(button.y));
  // A release counts only while the button is held, so one that arrives after CancelAll is not
  // reported a second time.
  if (button.type == SDL_MOUSEBUTTONDOWN) {
    state.mousePressedThisFrame = true;
    state.mouseHeld = true;
  } else if (state.mouseHeld) {
    state.mouseReleasedThisFrame = true;
    state.mouseHeld = false;
  }
}

void SdlEventTranslator::ApplyFingerDown(const SDL_TouchFingerEvent& touch) {
  if (touch.touchId == SDL_MOUSE_TOUCHID) {
    return;
  }
  const Vector2 position = viewport_.FromNormalised(touch.x, touch.y);
  if (TrackedFinger* known = FindDown(touch)) {
    known->position = position;  // a lost lift; carry on with the same finger
    return;
  }
  fingers_.push_back({touch.touchId, touch.fingerId, LowestFreeId(), position, TouchPhase::Began, std::nullopt});
}

void SdlEventTranslator::ApplyFingerMotion(const SDL_TouchFingerEvent& touch) {
  TrackedFinger* finger = touch.touchId == SDL_MOUSE_TOUCHID ? nullptr : FindDown(touch);
  if (finger == nullptr) {
    return;
  }
  finger->position = viewport_.FromNormalised(touch.x, touch.y);
  // Began outlasts a move in the same frame, so the game still sees the finger arrive, at its
  // newest position.
  if (finger->phase != TouchPhase::Began) {
    finger->phase = TouchPhase::Moved;
  }
}

void SdlEventTranslator::ApplyFingerUp(const SDL_TouchFingerEvent& touch) {
  TrackedFinger* finger = touch.touchId == SDL_MOUSE_TOUCHID ? nullptr : FindDown(touch);
  if (finger == nullptr) {
    return;
  }
  finger->position = viewport_.FromNormalised(touch.x, touch.y);
  End(*finger, TouchPhase::Ended);
}

void SdlEventTranslator::CancelAll(InputState& state) {
  for (TrackedFinger& finger : fingers_) {
    // A lift already waiting stays Ended instead of turning into Canceled.
    if (!HasEnded(finger.phase) && !finger.endNextFrame) {
      End(finger, TouchPhase::Canceled);
    }
  }
  if (state.mouseHeld) {
    state.mouseHeld = false;
    state.mouseReleasedThisFrame = true;
  }
}

void SdlEventTranslator::End(TrackedFinger& finger, TouchPhase phase) {
  if (finger.phase == TouchPhase::Began) {
    finger.endNextFrame = phase;
  } else {
    finger.phase = phase;
  }
}

void SdlEventTranslator::FinishFrame(InputState& state) const {
  state.touches.clear();
  for (const TrackedFinger& finger : fingers_) {
    state.touches.push_back({finger.id, finger.position, finger.phase.value_or(TouchPhase::Stationary)});
  }
}

SdlEventTranslator::TrackedFinger* SdlEventTranslator::FindDown(const SDL_TouchFingerEvent& touch) {
  const auto it = std::find_if(fingers_.begin(), fingers_.end(), [&touch](const TrackedFinger& finger) {
    return finger.device == touch.touchId && finger.finger == touch.fingerId && !HasEnded(finger.phase) &&
           !finger.endNextFrame;
  });
  return it == fingers_.end() ? nullptr : &*it;
}

// With ids 0 and 2 tracked this gives 1. An ended finger holds its id until BeginFrame erases it,
// so no two touches in one frame share an id.
int SdlEventTranslator::LowestFreeId() const {
  int id = 0;
  while (std::any_of(fingers_.begin(), fingers_.end(), [id](const TrackedFinger& finger) { return finger.id == id; })) {
    ++id;
  }
  return id;
}

}  // namespace jg
