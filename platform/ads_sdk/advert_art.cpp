/*
 * Each picture is built by painting layers back to front on a pixel canvas, which Finish then
 * wraps in a read-only sprite. The finished sprite sits in a function-local static, so one
 * painting serves the whole run and callers share it. Card and banner strip are painted at half
 * the size the views give them in canvas units. Positions on the canvas must therefore stay in
 * step with the labels the views lay over them.
 */
#include "platform/ads_sdk/advert_art.h"

#include <cmath>

#include "platform/render/image_canvas.h"

namespace jg {
namespace {

constexpr float kPi = 3.14159265f;

std::shared_ptr<const Sprite> Finish(const ImageCanvas& canvas) {
  return std::make_shared<const Sprite>(canvas.Share());
}

// A ring of bubbles: the made-up game the adverts sell is a bubble popper, nothing like ours.
void PaintBubbles(ImageCanvas& canvas, Vector2 centre, float radius, Color tint) {
  // Seven bubbles stand about 51 degrees apart, their sizes cycling through 0.28, 0.33 and 0.38 of
  // the radius. With radius 120 the largest is 45.6, so the ring reaches inwards to 74.4 and stays
  // clear of the card's central disc of 62.
  for (int i = 0; i < 7; ++i) {
    const float angle = static_cast<float>(i) * 2.0f * kPi / 7.0f;
    const Vector2 at{centre.x + std::cos(angle) * radius, centre.y + std::sin(angle) * radius};
    const float size = radius * (0.28f + 0.05f * static_cast<float>(i % 3));
    canvas.FillCircle(at, size, tint);
    canvas.FillCircle({at.x - size * 0.3f, at.y + size * 0.3f}, size * 0.25f, {1.0f, 1.0f, 1.0f, 0.7f});
  }
}

std::shared_ptr<const Sprite> PaintCard(AdvertKind kind) {
  constexpr int kWidth = 430;
  constexpr int kHeight = 620;
  ImageCanvas canvas(kWidth, kHeight);
  const ScreenRect face{0.0f, 0.0f, static_cast<float>(kWidth), static_cast<float>(kHeight)};
  const bool rewarded = kind == AdvertKind::Rewarded;
  canvas.FillRoundedRect(face, 36.0f, rewarded ? Color{0.98f, 0.62f, 0.15f, 1.0f} : Color{0.16f, 0.62f, 0.58f, 1.0f});
  // The gradient is inset by 10 pixels and painted second, so the flat colour beneath it remains
  // visible as a frame.
  const ScreenRect inner{10.0f, 10.0f, face.width - 20.0f, face.height - 20.0f};
  canvas.FillVerticalGradient(inner, rewarded ? Color{0.99f, 0.86f, 0.35f, 1.0f} : Color{0.12f, 0.3f, 0.55f, 1.0f},
                              rewarded ? Color{0.95f, 0.45f, 0.3f, 1.0f} : Color{0.45f, 0.85f, 0.8f, 1.0f});
  PaintBubbles(canvas, {face.width * 0.5f, face.height * 0.56f}, 120.0f,
               rewarded ? Color{0.55f, 0.2f, 0.75f, 0.95f} : Color{0.98f, 0.4f, 0.55f, 0.95f});
  canvas.FillCircle({face.width * 0.5f, face.height * 0.56f}, 62.0f, {1.0f, 0.95f, 0.55f, 1.0f});
  // The call-to-action pill; its words are a text drawn on top.
  canvas.FillRoundedRect({70.0f, 50.0f, face.width - 140.0f, 84.0f}, 42.0f, {0.2f, 0.75f, 0.3f, 1.0f});
  canvas.FillRoundedRect({78.0f, 58.0f, face.width - 156.0f, 34.0f}, 17.0f, {1.0f, 1.0f, 1.0f, 0.25f});
  return Finish(canvas);
}

}  // namespace

std::shared_ptr<const Sprite> AdvertArt::Card(AdvertKind kind) {
  // Both cards are painted on the first call, whichever kind is asked for.
  static const std::shared_ptr<const Sprite> interstitial = PaintCard(AdvertKind::Interstitial);
  static const std::shared_ptr<const Sprite> rewarded = PaintCard(AdvertKind::Rewarded);
  return kind == AdvertKind::Rewarded ? rewarded : interstitial;
}

std::shared_ptr<const Sprite> AdvertArt::BannerStrip() {
  static const std::shared_ptr<const Sprite> strip = [] {
    // 540 x 75 is half of BannerView::kReferenceSize, so the strip is stretched evenly.
    ImageCanvas canvas(540, 75);
    const ScreenRect face{0.0f, 0.0f, 540.0f, 75.0f};
    canvas.FillVerticalGradient(face, {0.1f, 0.12f, 0.3f, 1.0f}, {0.25f, 0.3f, 0.6f, 1.0f});
    PaintBubbles(canvas, {48.0f, 37.5f}, 22.0f, {0.98f, 0.4f, 0.55f, 1.0f});
    canvas.FillRoundedRect({410.0f, 16.0f, 112.0f, 43.0f}, 21.0f, {0.2f, 0.75f, 0.3f, 1.0f});
    return Finish(canvas);
  }();
  return strip;
}

std::shared_ptr<const Sprite> AdvertArt::CloseButton() {
  static const std::shared_ptr<const Sprite> button = [] {
    ImageCanvas canvas(64, 64);
    // The translucent disc goes first; the smaller one on top leaves 4 pixels of it as a rim.
    canvas.FillCircle({32.0f, 32.0f}, 31.0f, {0.0f, 0.0f, 0.0f, 0.55f});
    canvas.FillCircle({32.0f, 32.0f}, 27.0f, {0.95f, 0.95f, 0.97f, 1.0f});
    return Finish(canvas);
  }();
  return button;
}

}  // namespace jg
