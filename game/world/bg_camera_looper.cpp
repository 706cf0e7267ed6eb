/*
 * Builds a vertical strip of background pieces once, then hands the camera's position to the strip
 * on each frame. BuildStrip measures the first piece, and that spacing decides the number of
 * pieces, their positions and how far the camera must move before OnFrame passes on a direction.
 * When building fails the strip stays empty and OnFrame returns early.
 */
#include "game/world/bg_camera_looper.h"

#include <cmath>
#include <stdexcept>

#include "game/world/strip_errors.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"

namespace jg {

float BgCameraLooper::PieceHeight(const SceneObject& piece) {
  const SpriteRenderer* picture = piece.GetComponentInChildren<SpriteRenderer>(true);
  if (picture == nullptr || !picture->sprite) {
    return 0.0f;
  }
  return picture->sprite->WorldSize().y * piece.LocalScale().y;
}

void BgCameraLooper::OnCreate() {
  const Camera* camera = Camera::Main();
  if (bgPrefab == nullptr || camera == nullptr) {
    Log::Error("BgCameraLooper needs a background piece and a main camera");
    return;
  }
  BuildStrip(camera->Object().Position(), camera->orthographicSize);
}

void BgCameraLooper::BuildStrip(Vector3 cameraPosition, float orthographicSize) {
  SceneObject& first = GetEngine().Instantiate(*bgPrefab, {}, &Object());
  _spacing = PieceHeight(first);
  // The negated comparison also refuses a NaN height; a height of 0 would make the division below
  // meaningless.
  if (!(_spacing > 0.0f)) {
    Log::Error("BgCameraLooper: the background piece has no height");
    GetEngine().Destroy(first);
    return;
  }
  // Twice the orthographic size is the height of the view: with size 5 and spacing 4, ceil(10 / 4)
  // gives 3 per screen, so 603 pieces starting 1200 units below the camera.
  const int perScreen = static_cast<int>(std::ceil(2.0f * orthographicSize / _spacing));
  const int count = kPiecesPerScreen * perScreen;
  const Vector3 start{cameraPosition.x, cameraPosition.y - 100.0f * static_cast<float>(perScreen) * _spacing, 0.0f};
  for (int k = 0; k < count; ++k) {
    const Vector3 at{start.x, start.y + static_cast<float>(k) * _spacing, start.z};
    // The piece made for measuring becomes piece 0, so no extra object is left over.
    SceneObject& piece = k == 0 ? first : GetEngine().Instantiate(*bgPrefab, at, &Object());
    piece.SetPosition(at);
    _cameraFollowList.Append(piece);
  }
  _cameraFollowList.SetCenterIndex(kCenterIndex);
  lastCameraRecord = cameraPosition;
}

void BgCameraLooper::OnFrame() {
  const Camera* camera = Camera::Main();
  if (camera == nullptr || _cameraFollowList.Empty()) {
    return;
  }
  const Vector3 followed = camera->Object().Position();
  StripDirection direction = StripDirection::None;
  if (PlaneDistance(followed, lastCameraRecord) > _spacing) {
    if (followed.y > lastCameraRecord.y) {
      direction = StripDirection::Up;
    } else if (followed.y < lastCameraRecord.y) {
      direction = StripDirection::Down;
    }
  }
  const StripOutcome outcome = _cameraFollowList.Follow(followed, direction, _spacing, kMaxMovesPerFrame, std::nullopt,
                                                        lastCameraRecord, [](const Ref<SceneObject>&) {});
  // Using up the moves allowed for one frame is treated as an error, not as work to carry into the
  // next frame.
  if (outcome == StripOutcome::OutOfMoves) {
    throw std::runtime_error(StripErrors::For(direction));
  }
}

}  // namespace jg
