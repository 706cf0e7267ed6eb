/*
 * Drives three effects from one clock that restarts on each enable: a tint on the image, a tint on
 * the body and a sideways camera offset. Enabling saves the body's colour and shows the full
 * flash, frames advance the flash and the shake, and disabling puts all three back even if they
 * are cut short.
 */
#include "game/feedback/hit_feedback.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/frame_clock.h"
#include "platform/core/scene_object.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/ui_image.h"

namespace jg {
namespace {

Color Mix(Color from, Color to, float t) {
  return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
          from.a + (to.a - from.a) * t};
}

}  // namespace

void HitFeedback::OnCreate() {
  if (const UIImage* image = flashImage.Get()) {
    _dim = image->Tint();
  }
}

void HitFeedback::OnEnabled() {
  _elapsed = 0.0f;
  if (SpriteRenderer* body = jellyBody.Get()) {
    _bodyColor = body->color;
    body->color = kBlush;
  }
  ShowFlash(0.0f);
}

void HitFeedback::OnFrame() {
  // Tested before the time is added, so the frame that passes 0.35 still runs. Going from 0.34 to
  // 0.356 draws the exact dim and brings the offset back to 0.
  if (_elapsed > std::max(kFlashSeconds, kShakeSeconds)) {
    return;
  }
  _elapsed += Time::DeltaTime();
  ShowFlash(_elapsed);
  ShakeView(_elapsed);
}

void HitFeedback::OnDisabled() {
  ShowFlash(kFlashSeconds);
  MoveViewBy(-_viewOffset);
  if (SpriteRenderer* body = jellyBody.Get()) {
    body->color = _bodyColor;
  }
}

void HitFeedback::ShowFlash(float elapsed) {
  if (UIImage* image = flashImage.Get()) {
    const float t = std::clamp(elapsed / kFlashSeconds, 0.0f, 1.0f);
    // Squaring holds the red longer: halfway through, t is 0.5 and the tint has moved a quarter of
    // the way.
    image->SetTint(Mix(kFlash, _dim, t * t));
  }
}

void HitFeedback::ShakeView(float elapsed) {
  const float t = std::clamp(elapsed / kShakeSeconds, 0.0f, 1.0f);
  const float swing = std::sin(2.0f * std::numbers::pi_v<float> * kShakeHertz * elapsed);
  const float target = t < 1.0f ? kShakeAmplitude * (1.0f - t) * swing : 0.0f;
  // Moves by the difference from the offset already applied, so the shake never accumulates and
  // other camera movement is kept.
  MoveViewBy(target - _viewOffset);
}

// Sideways only: the camera's follow sets its height and leaves its x alone.
void HitFeedback::MoveViewBy(float x) {
  Camera* camera = Camera::Main();
  if (camera == nullptr || x == 0.0f) {
    return;
  }
  SceneObject& view = camera->Object();
  const Vector3 at = view.Position();
  view.SetPosition({at.x + x, at.y, at.z});
  _viewOffset += x;
}

}  // namespace jg
