#pragma once
// BgCameraLooper: the background behind the sky, a strip of 201 x c equal pieces that follows the
// main camera. Pieces the camera leaves behind go to the other end, so a few hundred pieces cover a
// sky of any height.

#include "game/world/piece_strip.h"
#include "platform/core/component.h"
#include "platform/core/scene.h"

namespace jg {

class BgCameraLooper : public Component {
 public:
  static constexpr int kPiecesPerScreen = 201;
  static constexpr int kCenterIndex = 100;
  static constexpr int kMaxMovesPerFrame = 1001;

  // Set in the scene: the background piece; its picture's height times its vertical scale is the
  // spacing.
  const Template* bgPrefab = nullptr;
  Vector3 lastCameraRecord;

  void OnCreate() override;
  void OnFrame() override;

  float Spacing() const { return _spacing; }
  const PieceStrip<Ref<SceneObject>>& Strip() const { return _cameraFollowList; }

 private:
  // The height the template's picture covers, read from the first piece made.
  static float PieceHeight(const SceneObject& piece);
  void BuildStrip(Vector3 cameraPosition, float orthographicSize);

  PieceStrip<Ref<SceneObject>> _cameraFollowList;
  float _spacing = 0.0f;
};

}  // namespace jg
