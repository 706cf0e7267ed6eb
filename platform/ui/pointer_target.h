#pragma once
// PointerTarget: what the UI system tells the scene's event system. The UI system reads the pointer in
// the input step and passes on its edges; it asks which button lies under a point when a scripted
// click checks that a player could press it. The event system registers itself with the UI system and
// is told through this interface only, so the UI system never depends on the event system.

#include "platform/core/vector.h"

namespace jg {

class Button;

class PointerTarget {
 public:
  // The pointer's edges: the primary touch, else the primary mouse button.
  virtual void PointerDown(Vector2 screenPoint) = 0;
  virtual void PointerHeld(Vector2 screenPoint) = 0;
  virtual void PointerUp(Vector2 screenPoint) = 0;
  // The press ends without a click: the finger was taken away (the app lost the screen).
  virtual void PointerCanceled() = 0;

  // The enabled Button on or above the top-most element under the point, or nullptr.
  virtual Button* ButtonAt(Vector2 screenPoint) const = 0;

 protected:
  ~PointerTarget() = default;
};

}  // namespace jg
