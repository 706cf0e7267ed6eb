/*
 * Keeps the object at a fixed height offset from the player, applied late in the frame.
 * ResetOffset measures that offset again from the current positions.
 */
#include "game/player/camera_follow.h"

#include "platform/core/application_context.h"

namespace jg {

const ClassWideValues cameraFollowValues(CameraFollow::follow);

void CameraFollow::ResetOffset() {
  if (player) {
    Offset = Object().Position() - player->Position();
  }
}

void CameraFollow::OnLateFrame() {
  if (!follow || !player) {
    return;
  }
  const Vector3 position = Object().Position();
  Object().SetPosition({position.x, player->Position().y + Offset.y, position.z});
}

}  // namespace jg
