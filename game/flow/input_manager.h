#pragma once
// InputManager: turns the platform's touches and primary mouse button into three class-wide callbacks,
// one per touch phase the game reacts to, with the position already in world coordinates.

#include "platform/core/component.h"
#include "platform/core/multicast.h"
#include "platform/core/vector.h"
#include "platform/input/input.h"

namespace jg {

class InputManager : public Component {
 public:
  using TouchCallback = Multicast<int, Vector3, TouchPhase>;

  // The mouse always reports as this finger.
  static constexpr int kMouseFingerId = 10;

  // Class-wide: they live for the whole process, whatever InputManager exists.
  static inline TouchCallback OnTouchBegan;
  static inline TouchCallback OnTouchMove;
  static inline TouchCallback OnTouchEnded;

  void OnFrame() override;

  // Routes one event to the callback of its phase; stationary and canceled touches go nowhere.
  static void HandleTouch(int touchFingerId, Vector3 touchPosition, TouchPhase touchPhase);

 private:
  static void ForwardFirstTouch();
  static void ForwardMouse();
};

}  // namespace jg
