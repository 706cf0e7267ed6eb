/*
 * Polls input once a frame, converts the position to world space and raises the callback that
 * matches the phase. Touch and mouse share HandleTouch, so listeners tell them apart by finger id
 * alone.
 */
#include "game/flow/input_manager.h"

#include "platform/core/application_context.h"
#include "platform/render/camera.h"

namespace jg {

// Each application context starts with nobody listening.
const ClassWideValues inputManagerCallbacks(InputManager::OnTouchBegan, InputManager::OnTouchMove,
                                            InputManager::OnTouchEnded);
namespace {

Vector3 ToWorld(Vector3 screenPoint) {
  const Camera* camera = Camera::Main();
  // Without a main camera the screen point passes through unconverted, so listeners then receive
  // screen coordinates.
  return camera != nullptr ? camera->ScreenToWorldPoint(screenPoint) : screenPoint;
}

}  // namespace

void InputManager::OnFrame() {
  // Any touch silences the mouse for that frame, so a touch the platform also reports as a mouse
  // press is not forwarded twice.
  if (Input::TouchCount() > 0) {
    ForwardFirstTouch();
    return;
  }
  ForwardMouse();
}

void InputManager::ForwardFirstTouch() {
  // This is the first touch in the list, not a fixed finger; the id passed on tells listeners
  // which finger it is.
  const Touch& touch = Input::GetTouch(0);
  const Vector3 world = ToWorld(Vector3(touch.position.x, touch.position.y, 0.0f));
  HandleTouch(touch.fingerId, world, touch.phase);
}

// Each query is independent: a press frame is also a held frame, so it raises began and then moved.
void InputManager::ForwardMouse() {
  if (Input::GetMouseButtonDown(0)) {
    HandleTouch(kMouseFingerId, ToWorld(Input::MousePosition()), TouchPhase::Began);
  }
  if (Input::GetMouseButton(0)) {
    HandleTouch(kMouseFingerId, ToWorld(Input::MousePosition()), TouchPhase::Moved);
  }
  if (Input::GetMouseButtonUp(0)) {
    HandleTouch(kMouseFingerId, ToWorld(Input::MousePosition()), TouchPhase::Ended);
  }
}

void InputManager::HandleTouch(int touchFingerId, Vector3 touchPosition, TouchPhase touchPhase) {
  switch (touchPhase) {
    case TouchPhase::Ended: OnTouchEnded.Raise(touchFingerId, touchPosition, touchPhase); break;
    case TouchPhase::Moved: OnTouchMove.Raise(touchFingerId, touchPosition, touchPhase); break;
    case TouchPhase::Began: OnTouchBegan.Raise(touchFingerId, touchPosition, touchPhase); break;
    case TouchPhase::Stationary:
    // A canceled touch raises no OnTouchEnded, so listeners cannot count on an end for every
    // began.
    case TouchPhase::Canceled: break;
  }
}

}  // namespace jg
