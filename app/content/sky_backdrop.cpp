/*
 * Builds one sky sprite and a field of star sprites as children of its own object, then drives
 * them every late frame from the main camera. Each frame first fits sizes and positions to the
 * camera's view, then sets the sky's tint and the stars' alpha from the camera's height. The fit
 * is remembered and redone just when the view or this object's scale changes, while the colours
 * are written every frame.
 */
#include "app/content/sky_backdrop.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "app/content/art_library.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/render/camera.h"

namespace jg {
namespace {

// A fixed seed: the same sky every run, and the game's own random draws stay untouched.
constexpr std::uint64_t kStarSeed = 0x51A75u;
// A little overscan, so a frame of camera shake never shows an edge.
constexpr float kOverscan = 1.04f;
constexpr int kStarSortingOrder = SkyBackdrop::kSkySortingOrder + 1;

// Keys must be listed by rising height: TintAt takes the first key above the camera and blends
// from the one before it.
struct TintKey {
  float height;
  Color tint;
};

// White leaves the day sky as drawn; the later keys darken it through a lavender dusk to night.
constexpr std::array<TintKey, 4> kTintKeys{{
    {0.0f, {1.0f, 1.0f, 1.0f, 1.0f}},
    {220.0f, {0.86f, 0.84f, 1.0f, 1.0f}},
    {650.0f, {0.52f, 0.42f, 0.84f, 1.0f}},
    {SkyBackdrop::kNightHeight, {0.13f, 0.11f, 0.32f, 1.0f}},
}};

// Eases from 0 to 1 with a flat slope at both ends. The edges must differ, or the division breaks
// down. With edges 150 and 900, a value of 337.5 gives t = 0.25 and a result of about 0.16.
float SmoothStep(float edge0, float edge1, float value) {
  const float t = std::clamp((value - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

// Finds the local scale that gives a child this world scale: 3 under a parent scaled by 2 becomes
// 1.5. An axis the parent has flattened to zero keeps the value undivided.
Vector3 ScaleWithin(const SceneObject& parent, Vector2 worldScale) {
  const Vector3 parentScale = parent.LossyScale();
  const auto divide = [](float value, float by) { return by != 0.0f ? value / by : value; };
  return {divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y), 1.0f};
}

}  // namespace

// Holds the end tints outside the keys. At height 435, halfway between 220 and 650, red is 0.69,
// midway between 0.86 and 0.52.
Color SkyBackdrop::TintAt(float cameraHeight) {
  if (cameraHeight <= kTintKeys.front().height) {
    return kTintKeys.front().tint;
  }
  for (std::size_t i = 1; i < kTintKeys.size(); ++i) {
    if (cameraHeight < kTintKeys[i].height) {
      const float t = SmoothStep(kTintKeys[i - 1].height, kTintKeys[i].height, cameraHeight);
      return Color::Lerp(kTintKeys[i - 1].tint, kTintKeys[i].tint, t);
    }
  }
  return kTintKeys.back().tint;
}

float SkyBackdrop::StarVisibilityAt(float cameraHeight) {
  return SmoothStep(kStarsAppearHeight, kStarsFullHeight, cameraHeight);
}

void SkyBackdrop::OnCreate() {
  CreateSky();
  CreateStars();
}

void SkyBackdrop::CreateSky() {
  SpriteRenderer& sky = Object().CreateChild("Sky").AddComponent<SpriteRenderer>(ArtLibrary::Get("sky"));
  sky.sortingOrder = kSkySortingOrder;
  sky_ = sky;
}

void SkyBackdrop::CreateStars() {
  // All stars draw from this one sequence, so adding, removing or reordering a draw in the loop
  // rearranges the whole field.
  RandomGenerator random(kStarSeed);
  const std::shared_ptr<const Sprite> sprite = ArtLibrary::Get("star");
  stars_.reserve(kStarCount);
  for (int i = 0; i < kStarCount; ++i) {
    SceneObject& object = Object().CreateChild("Star " + std::to_string(i));
    const float size = random.Range(0.6f, 1.4f);
    object.SetLocalScale({size, size, 1.0f});
    // Alpha starts at zero, so the stars stay hidden until Twinkle first sets it.
    SpriteRenderer& renderer = object.AddComponent<SpriteRenderer>(sprite, Color{1.0f, 1.0f, 1.0f, 0.0f});
    renderer.sortingOrder = kStarSortingOrder;
    TwinklingStar star;
    star.renderer = renderer;
    star.placeInView = {random.Range(-0.95f, 0.95f), random.Range(-0.95f, 0.95f)};
    star.brightness = random.Range(0.55f, 1.0f);
    star.phase = random.Range(0.0f, 2.0f * std::numbers::pi_v<float>);
    star.speed = random.Range(1.2f, 3.2f);
    stars_.push_back(std::move(star));
  }
}

void SkyBackdrop::OnLateFrame() {
  const Camera* camera = Camera::Main();
  if (camera == nullptr) {
    return;
  }
  FitToView(*camera);
  const float height = camera->Object().Position().y;
  if (SpriteRenderer* sky = sky_.Get()) {
    sky->color = TintAt(height);
  }
  Twinkle(StarVisibilityAt(height), static_cast<float>(GetEngine().Clock().Time()));
}

void SkyBackdrop::FitToView(const Camera& camera) {
  const Vector2 halfView{camera.orthographicSize * camera.Aspect(), camera.orthographicSize};
  // Stars are placed in this object's own units, which its scale (if any) stretches.
  const Vector3 localPerWorld = ScaleWithin(Object(), {1.0f, 1.0f});
  if (halfView == fittedHalfView_ && localPerWorld == fittedScale_) {
    return;
  }
  fittedHalfView_ = halfView;
  fittedScale_ = localPerWorld;
  SpriteRenderer* sky = sky_.Get();
  if (sky != nullptr && sky->sprite) {
    const Vector2 skySize = sky->sprite->WorldSize();
    // A view 10 units wide needs 10.4 with the overscan, so a sprite 2 units wide is scaled by
    // 5.2.
    const Vector2 cover{2.0f * halfView.x * kOverscan / skySize.x, 2.0f * halfView.y * kOverscan / skySize.y};
    sky->Object().SetLocalScale(ScaleWithin(Object(), cover));
  }
  for (const TwinklingStar& star : stars_) {
    if (SpriteRenderer* renderer = star.renderer.Get()) {
      const Vector2 place{star.placeInView.x * halfView.x, star.placeInView.y * halfView.y};
      renderer->Object().SetLocalPosition({place.x * localPerWorld.x, place.y * localPerWorld.y, 0.0f});
    }
  }
}

void SkyBackdrop::Twinkle(float visibility, float time) {
  for (const TwinklingStar& star : stars_) {
    if (SpriteRenderer* renderer = star.renderer.Get()) {
      // The wobble runs from 0.4 to 1, so a star dims but never goes out by twinkling alone.
      const float wobble = 0.7f + 0.3f * std::sin(time * star.speed + star.phase);
      renderer->color.a = visibility * star.brightness * wobble;
    }
  }
}

}  // namespace jg
