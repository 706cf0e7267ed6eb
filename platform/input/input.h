#pragma once
// Input: the touch list and the primary mouse button of the current frame, as the game reads them.
// Input sources (the SDL2 window, or a script of actions for automated play-tests) fill InputState at
// the start of every frame; game code reads it through the static Input facade.

#include <vector>

#include "platform/core/application_context.h"
#include "platform/core/vector.h"

namespace jg {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
  int fingerId = 0;
  Vector2 position;  // screen pixels, origin bottom-left
  TouchPhase phase = TouchPhase::Began;

  constexpr bool operator==(const Touch&) const = default;
};

struct InputState {
  std::vector<Touch> touches;
  bool mousePressedThisFrame = false;
  bool mouseHeld = false;
  bool mouseReleasedThisFrame = false;
  Vector2 mousePosition;

  // Clears the per-frame edges; the held button and the mouse position carry over.
  void BeginFrame() {
    touches.clear();
    mousePressedThisFrame = false;
    mouseReleasedThisFrame = false;
  }
};

class Input {
 public:
  static int TouchCount() { return static_cast<int>(State().touches.size()); }
  static const Touch& GetTouch(int index) { return State().touches[static_cast<std::size_t>(index)]; }
  // Button 0 is the primary button; the game uses no other.
  static bool GetMouseButtonDown(int button) { return button == 0 && State().mousePressedThisFrame; }
  static bool GetMouseButton(int button) { return button == 0 && State().mouseHeld; }
  static bool GetMouseButtonUp(int button) { return button == 0 && State().mouseReleasedThisFrame; }
  // The mouse, or the primary touch while a finger is down.
  static Vector3 MousePosition() { return Vector3(State().mousePosition); }

  static InputState& State() { return ApplicationContext::State<InputState>(); }
};

}  // namespace jg
