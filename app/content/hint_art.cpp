// Tutorial hints: the tapping finger over the launcher and the swiping hand on the steering card; and
// the boot scene's loading spinner, a ring of jelly drops that fade along the ring, so that turning
// it reads as motion.

#include <cmath>

#include "app/content/art_recipe.h"
#include "app/content/paint.h"

namespace jg {
namespace {

using namespace paint;

const Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const Color kInk = Hex(0x2B2D42);

// A hand pointing up with its index finger; `wrist` is the bottom centre, sizes scale with `scale`.
struct Hand {
  Vector2 wrist;
  float scale = 1.0f;

  Vector2 At(float x, float y) const { return wrist + Vector2{x, y} * scale; }
  Vector2 Fingertip() const { return At(-8.0f, 60.0f); }

  Shape Outline() const {
    Shape hand = Box({wrist.x - 17.0f * scale, wrist.y, 34.0f * scale, 36.0f * scale}, 12.0f * scale);
    hand = SmoothUnion(std::move(hand), Capsule(At(-8.0f, 28.0f), Fingertip(), 7.0f * scale), 3.0f * scale);
    hand = SmoothUnion(std::move(hand), Capsule(At(-17.0f, 14.0f), At(-25.0f, 27.0f), 6.0f * scale), 3.0f * scale);
    for (const Vector2 knuckle : {Vector2{1.5f, 31.0f}, {9.0f, 30.0f}, {15.5f, 27.0f}}) {
      hand = SmoothUnion(std::move(hand), Circle(At(knuckle.x, knuckle.y), 6.2f * scale), 2.0f * scale);
    }
    return hand;
  }

  void Draw(ImageCanvas& canvas) const {
    const Shape hand = Outline();
    DropShadow(canvas, hand, Vector2{1.5f, -2.5f} * scale, 4.0f * scale, 0.3f);
    Fill(canvas, hand, VerticalGradient(wrist.y, Hex(0xE4E8F2), wrist.y + 40.0f * scale, kWhite));
    // Creases between the folded fingers.
    for (const float x : {5.2f, 12.3f}) {
      Fill(canvas, Capsule(At(x, 25.0f), At(x, 31.0f), 0.7f * scale), WithAlpha(kInk, 0.6f));
    }
    Stroke(canvas, hand, 3.0f * scale, kInk);
  }
};

void DrawOutlined(ImageCanvas& canvas, const Shape& shape, float outline) {
  Fill(canvas, Grown(shape, outline), kInk);
  Fill(canvas, shape, kWhite);
}

void PaintTapHint(ImageCanvas& canvas) {
  const Hand hand{{50.0f, 3.0f}, 0.92f};
  const Vector2 tip = hand.Fingertip();
  DrawOutlined(canvas, Arc(tip, 13.0f, 35.0f, 145.0f, 3.0f), 1.5f);
  DrawOutlined(canvas, Arc(tip, 20.0f, 45.0f, 135.0f, 3.0f), 1.5f);
  hand.Draw(canvas);
}

// A fat arrow pointing along `direction` (+1 right, -1 left) from its tail.
Shape SideArrow(Vector2 tail, float direction) {
  const Vector2 head = tail + Vector2{36.0f * direction, 0.0f};
  const Shape shaft = Capsule(tail, head - Vector2{8.0f * direction, 0.0f}, 9.0f);
  const Shape tip = Grown(Polygon({head + Vector2{10.0f * direction, 0.0f}, head + Vector2{-12.0f * direction, 21.0f},
                                   head + Vector2{-12.0f * direction, -21.0f}}),
                          3.0f);
  return Union(shaft, tip);
}

void PaintHandSwipe(ImageCanvas& canvas) {
  DrawOutlined(canvas, SideArrow({88.0f, 140.0f}, -1.0f), 3.0f);
  DrawOutlined(canvas, SideArrow({172.0f, 140.0f}, 1.0f), 3.0f);
  const Hand hand{{145.0f, 6.0f}, 2.1f};
  hand.Draw(canvas);
}

constexpr int kSpinnerSize = 160;

void PaintLoadingSpinner(ImageCanvas& canvas) {
  constexpr int kSize = kSpinnerSize;
  constexpr int kDrops = 10;
  constexpr float kPi = 3.14159265f;
  const Vector2 centre{kSize * 0.5f, kSize * 0.5f};
  for (int i = 0; i < kDrops; ++i) {
    const float angle = static_cast<float>(i) * 2.0f * kPi / kDrops;
    const float fade = 0.25f + 0.75f * static_cast<float>(i) / (kDrops - 1);
    const Vector2 at = centre + Vector2{std::cos(angle), std::sin(angle)} * 58.0f;
    const float radius = 8.0f + 6.0f * fade;
    canvas.FillCircle(at, radius + 2.5f, Color{kInk.r, kInk.g, kInk.b, 0.35f * fade});
    canvas.FillCircle(at, radius, Color{1.0f, 0.45f + 0.25f * fade, 0.7f, fade});
    canvas.FillCircle(at + Vector2{-radius * 0.3f, radius * 0.3f}, radius * 0.3f, Color{1.0f, 1.0f, 1.0f, 0.6f * fade});
  }
}

constexpr ArtRecipe kRecipes[] = {
    {"tap_hint", WorldFrame(90, 90), PaintTapHint},
    {"hand_swipe", UiFrame(260, 200), PaintHandSwipe},
    {"loading_spinner", WorldFrame(kSpinnerSize, kSpinnerSize), PaintLoadingSpinner},
};

}  // namespace

std::span<const ArtRecipe> HintArt() { return kRecipes; }

}  // namespace jg
