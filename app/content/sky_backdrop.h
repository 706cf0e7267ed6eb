#pragma once
// SkyBackdrop: the sky behind everything. It goes on a child of the main camera, at the camera's centre,
// so it travels with the view.
// Every late frame it stretches the sky over the camera's view and tints it by the camera's height:
// a bright day sky on the ground, dusk on the way up, a violet-navy night from kNightHeight on, where
// a field of gently twinkling stars fades in.

#include <cstddef>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/vector.h"
#include "platform/render/sprite_renderer.h"

namespace jg {

class Camera;

class SkyBackdrop final : public Component {
 public:
  static constexpr int kStarCount = 40;
  static constexpr int kSkySortingOrder = -1000;
  static constexpr float kNightHeight = 1200.0f;
  static constexpr float kStarsAppearHeight = 150.0f;
  static constexpr float kStarsFullHeight = 900.0f;

  // The sky's tint with the camera at this world height.
  static Color TintAt(float cameraHeight);
  // How much the stars show at this camera height, 0 to 1, before they twinkle.
  static float StarVisibilityAt(float cameraHeight);

  // For tests and debug views; null before the backdrop is created.
  const SpriteRenderer* Sky() const { return sky_.Get(); }
  std::size_t StarCount() const { return stars_.size(); }
  const SpriteRenderer* StarAt(std::size_t index) const { return stars_[index].renderer.Get(); }

  void OnCreate() override;
  void OnLateFrame() override;

 private:
  struct TwinklingStar {
    Ref<SpriteRenderer> renderer;
    Vector2 placeInView;  // -1..1 across the view's width and height
    float brightness = 1.0f;
    float phase = 0.0f;
    float speed = 1.0f;
  };

  void CreateSky();
  void CreateStars();
  void FitToView(const Camera& camera);
  void Twinkle(float visibility, float time);

  Ref<SpriteRenderer> sky_;
  std::vector<TwinklingStar> stars_;
  // What the sky was last stretched for; the transforms are left alone while it stays the same.
  Vector2 fittedHalfView_;
  Vector3 fittedScale_;
};

}  // namespace jg
