/*
 * Each frame turns the first touch, or the mouse when nothing touches the screen, into a
 * world-space delta and moves the object sideways by it. TouchDelta stays set after the step
 * because the player controller applies it too. The reference point travels with the finger, so a
 * delta covers one movement and not the whole drag.
 */
#include "game/player/pointer_mover.h"

#include <algorithm>

#include "game/flow/utils.h"
#include "game/player/canon_player.h"
#include "platform/render/camera.h"

namespace jg {
namespace {

Vector2 ToWorld(Vector3 screenPoint) {
  const Camera* camera = Camera::Main();
  return (camera != nullptr ? camera->ScreenToWorldPoint(screenPoint) : screenPoint).XY();
}

}  // namespace

void PointerMover::OnFirstFrame() { _stageDimensions = Utils::StageWorldDimensions(); }

void PointerMover::OnFrame() {
  if (!ShouldMovePointer) {
    // A delta left from the last drag would otherwise still be applied while steering is off.
    TouchDelta = {0.0f, 0.0f};
    return;
  }
  if (Input::TouchCount() > 0) {
    const Touch& touch = Input::GetTouch(0);
    HandleTouch(touch.fingerId, Vector3(ToWorld(Vector3(touch.position.x, touch.position.y, 0.0f))), touch.phase);
  } else {
    ReadMouse();
  }
  Move();
}

void PointerMover::HandleTouch(int, Vector3 worldPosition, TouchPhase phase) {
  const Vector2 world = worldPosition.XY();
  switch (phase) {
    case TouchPhase::Ended: TouchDelta = {0.0f, 0.0f}; break;
    case TouchPhase::Moved:
      TouchDelta = world - _touchStartPos;
      _touchStartPos = world;
      break;
    case TouchPhase::Began: _touchStartPos = world; break;
    case TouchPhase::Stationary:
    case TouchPhase::Canceled: break;
  }
}

void PointerMover::ReadMouse() {
  // Setting the start first makes the delta zero on the frame of the press, when the held test
  // below passes as well.
  if (Input::GetMouseButtonDown(0)) {
    _touchStartPos = ToWorld(Input::MousePosition());
  }
  if (Input::GetMouseButton(0)) {
    const Vector2 world = ToWorld(Input::MousePosition());
    TouchDelta = world - _touchStartPos;
    _touchStartPos = world;
  }
  if (Input::GetMouseButtonUp(0)) {
    TouchDelta = {0.0f, 0.0f};
  }
}

float PointerMover::SteppedX(float x) const {
  // Clamping the centre to the field's edge would leave half the jelly off screen.
  const float limit = std::max(0.0f, _stageDimensions.x - BodyHalfWidth);
  // With the edge at x = 5 and a half width of 1 the limit is 4: from 3.5, a delta of 1.5 adds 1
  // and stops at 4.
  return std::clamp(x + TouchDelta.x / CanonPlayer::kSteeringDivisor, -limit, limit);
}

void PointerMover::Move() {
  const Vector3 position = Object().Position();
  Object().SetPosition({SteppedX(position.x), position.y, position.z});
}

}  // namespace jg
