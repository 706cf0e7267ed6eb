// The endless sky: the cloud banks at the screen's edges that the background strip
// repeats, and the drifting decorations from balloons low down to planets and satellites in the dark.

#include <cmath>
#include <numbers>
#include <utility>

#include "app/content/art_recipe.h"
#include "app/content/paint.h"

namespace jg {
namespace {

using namespace paint;

const Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// A column of soft cloud puffs that joins its own top to its bottom without a seam: every puff near
// one end is drawn again one tile height further, so what leaves the top comes back at the bottom.
// The right-hand bank is drawn mirrored rather than flipped when shown: a flipped copy costs a
// software renderer a slow path on every draw.
constexpr int kCloudBankWidth = 64;
constexpr int kCloudBankHeight = 1000;

// Paints one bank from a fixed table of puffs; the table gives the left-hand positions and the
// right-hand bank is worked out from them, so both change together.
void PaintCloudBank(ImageCanvas& canvas, bool rightHand) {
  constexpr int kWidth = kCloudBankWidth;
  constexpr int kHeight = kCloudBankHeight;
  struct Puff {
    float x;
    float y;
    float radius;
  };
  constexpr Puff kPuffs[] = {
      {6.0f, 40.0f, 34.0f},  {-4.0f, 150.0f, 42.0f}, {10.0f, 250.0f, 28.0f}, {-2.0f, 340.0f, 46.0f},
      {8.0f, 470.0f, 32.0f}, {-6.0f, 560.0f, 40.0f}, {12.0f, 660.0f, 26.0f}, {-3.0f, 760.0f, 44.0f},
      {7.0f, 880.0f, 33.0f}, {-8.0f, 965.0f, 38.0f},
  };
  // Each puff is painted at three heights, one tile apart. The puff at y 965 with radius 38
  // reaches 1003, past the top; its copy at -35 reaches 3 and supplies the missing sliver at the
  // bottom.
  for (const float shift : {-static_cast<float>(kHeight), 0.0f, static_cast<float>(kHeight)}) {
    for (const Puff& puff : kPuffs) {
      // Mirroring maps x to 64 - x, so 6 becomes 58. The offset below changes sign with it: the
      // inner puff sits at 0 on the left and at 64 on the right.
      const float x = rightHand ? kWidth - puff.x : puff.x;
      const float inward = rightHand ? 6.0f : -6.0f;
      FillSoft(canvas, Circle({x, puff.y + shift}, puff.radius), Hex(0xFFFFFF, 0.2f), 14.0f);
      FillSoft(canvas, Circle({x + inward, puff.y + shift - 4.0f}, puff.radius * 0.6f), Hex(0xFFFFFF, 0.12f), 10.0f);
    }
  }
}

void PaintLeftCloudBank(ImageCanvas& canvas) { PaintCloudBank(canvas, false); }
void PaintRightCloudBank(ImageCanvas& canvas) { PaintCloudBank(canvas, true); }

// Coordinates here have y growing upwards: the basket starts at 3 and the envelope's top is at 100
// of the 110 high canvas.
void PaintBalloon(ImageCanvas& canvas) {
  const Shape envelope =
      SmoothUnion(Circle({35.0f, 70.0f}, 30.0f), Polygon({{22.0f, 50.0f}, {48.0f, 50.0f}, {35.0f, 30.0f}}), 6.0f);
  Fill(canvas, envelope, [](Vector2 p, float) {
    // The sign of the sine picks the colour, and it flips about every 19.6 units (pi / 0.16) from
    // the middle at x 35. The envelope thus gets four bands, with edges near 15.4, 35 and 54.6.
    const float stripe = std::sin((p.x - 35.0f) * 0.16f);
    return stripe > 0.0f ? Hex(0xFF5E7E) : Hex(0xFFD23F);
  });
  // The inside is fully transparent, so this pass darkens only the rim and leaves the stripes
  // visible.
  Fill(canvas, envelope, Rimmed(Solid(Hex(0xFFFFFF, 0.0f)), Hex(0x9E2A4A, 0.5f), 4.0f));
  GlossyHighlight(canvas, {26.0f, 84.0f}, {8.0f, 5.0f}, 0.7f);
  Fill(canvas, Capsule({28.0f, 28.0f}, {31.0f, 14.0f}, 0.8f), Hex(0x6B4A2A));
  Fill(canvas, Capsule({42.0f, 28.0f}, {39.0f, 14.0f}, 0.8f), Hex(0x6B4A2A));
  // Drawn after the ropes so that it covers their lower ends, which stop at y 14, just under its
  // top edge at 15.
  const Shape basket = Box({28.0f, 3.0f, 14.0f, 12.0f}, 2.5f);
  Fill(canvas, basket, Rimmed(Solid(Hex(0xC4874A)), Hex(0x8A5A2B), 2.0f));
  Stroke(canvas, envelope, 1.6f, Hex(0x9E2A4A));
}

// The ring seems to pass around the ball because of the paint order: far half, ball with its
// bands, near half. Moving a step breaks the illusion.
void PaintPlanet(ImageCanvas& canvas) {
  const Vector2 center{80.0f, 55.0f};
  const Shape ball = Circle(center, 36.0f);
  const Shape ring = Difference(Ellipse(center, {74.0f, 16.0f}), Ellipse(center, {58.0f, 9.0f}));
  // The ring is cut at y 55, the height of its centre; the upper half becomes the far side and the
  // lower half the near side.
  const Shape backRing = Intersection(ring, Box({0.0f, 55.0f, 160.0f, 55.0f}, 0.0f));
  const Shape frontRing = Intersection(ring, Box({0.0f, 0.0f, 160.0f, 55.0f}, 0.0f));
  Fill(canvas, backRing, Hex(0xF2C6FF, 0.85f));
  Fill(canvas, ball, Rimmed(RadialGradient({68.0f, 68.0f}, 46.0f, Hex(0xB89BFF), Hex(0x5C3FC4)), Hex(0x3E2890), 4.0f));
  for (const float y : {44.0f, 58.0f, 70.0f}) {
    // Intersecting with the ball trims each full-width band to the round outline.
    Fill(canvas, Intersection(ball, Box({0.0f, y, 160.0f, 4.0f}, 2.0f)), Hex(0xFFFFFF, 0.14f));
  }
  Fill(canvas, frontRing, Rimmed(Solid(Hex(0xF7DCFF)), Hex(0xC79BE0), 2.0f));
  GlossyHighlight(canvas, {68.0f, 76.0f}, {12.0f, 6.0f}, 0.5f);
}

void PaintSatellite(ImageCanvas& canvas) {
  const Shape body = Box({58.0f, 20.0f, 34.0f, 30.0f}, 6.0f);
  // The panels span 6 to 52 and 98 to 144, which is symmetric about the body's middle at x 75.
  for (const float x : {6.0f, 98.0f}) {
    const Shape panel = Box({x, 24.0f, 46.0f, 22.0f}, 2.0f);
    Fill(canvas, panel, VerticalGradient(24.0f, Hex(0x1F4FB8), 46.0f, Hex(0x4D8CFF)));
    // Three lines split a panel into four cells: for x = 6 they fall at 17.5, 29 and 40.5, and the
    // strict comparison stops at 52, the panel's edge.
    for (float line = x + 11.5f; line < x + 46.0f; line += 11.5f) {
      Fill(canvas, Box({line - 0.7f, 24.0f, 1.4f, 22.0f}, 0.0f), Hex(0xA8C8FF, 0.7f));
    }
    Stroke(canvas, panel, 1.4f, Hex(0x16306E));
  }
  // The beam joins the inner edges of the two panels; the body is painted over its middle next.
  Fill(canvas, Box({52.0f, 33.0f, 46.0f, 4.0f}, 1.0f), Hex(0x9AA3B5));
  Fill(canvas, body, Rimmed(VerticalGradient(20.0f, Hex(0xB9C0CC), 50.0f, Hex(0xF1F4F8)), Hex(0x7C8596), 3.0f));
  Fill(canvas, Capsule({75.0f, 50.0f}, {75.0f, 60.0f}, 1.2f), Hex(0x7C8596));
  Fill(canvas, Circle({75.0f, 62.0f}, 3.5f), Hex(0xFF5E5E));
  Stroke(canvas, body, 1.4f, Hex(0x5A6272));
}

void PaintSmallCloud(ImageCanvas& canvas) {
  Shape cloud = Box({12.0f, 6.0f, 86.0f, 18.0f}, 9.0f);
  // Only the first element names its type: the list's element type is deduced from it, and the
  // other two convert to it.
  for (const auto& [center, radius] :
       {std::pair{Vector2{38.0f, 26.0f}, 16.0f}, {Vector2{62.0f, 30.0f}, 19.0f}, {Vector2{84.0f, 22.0f}, 12.0f}}) {
    cloud = SmoothUnion(std::move(cloud), Circle(center, radius), 6.0f);
  }
  Fill(canvas, cloud, Rimmed(VerticalGradient(6.0f, Hex(0xD3DEF2), 40.0f, kWhite), Hex(0xE8EEF9), 2.5f));
  GlossyHighlight(canvas, {56.0f, 40.0f}, {12.0f, 5.0f}, 0.5f);
}

// The painters use fixed coordinates, so a frame size changed here needs its painter changed as
// well.
constexpr ArtRecipe kRecipes[] = {
    {"cloud_bank", WorldFrame(kCloudBankWidth, kCloudBankHeight), PaintLeftCloudBank},
    {"cloud_bank_right", WorldFrame(kCloudBankWidth, kCloudBankHeight), PaintRightCloudBank},
    {"balloon", WorldFrame(70, 110), PaintBalloon},
    {"planet", WorldFrame(160, 110), PaintPlanet},
    {"satellite", WorldFrame(150, 70), PaintSatellite},
    {"cloud_small", WorldFrame(110, 50), PaintSmallCloud},
};

}  // namespace

// The span points into the constant table, which lasts as long as the program, so callers may keep
// it.
std::span<const ArtRecipe> WorldArt() { return kRecipes; }

}  // namespace jg
