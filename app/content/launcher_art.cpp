// The springy launcher, its wooden pedestal and the grassy field it stands on.

#include <cmath>
#include <iterator>
#include <numbers>

#include "app/content/art_recipe.h"
#include "app/content/paint.h"

namespace jg {
namespace {

using namespace paint;

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
const Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

void PaintLauncher(ImageCanvas& canvas) {
  // The dome's ellipse dips below the base line; cutting it there leaves the flat, rounded foot.
  const Shape dome =
      Intersection(SmoothUnion(Ellipse({80.0f, 30.0f}, {74.0f, 36.0f}), Box({6.0f, 3.0f, 148.0f, 28.0f}, 13.0f), 10.0f),
                   Box({0.0f, 3.0f, 160.0f, 67.0f}, 0.0f));
  const Shader jelly = VerticalGradient(4.0f, Hex(0x11967F), 56.0f, Hex(0x52E8C4));
  Fill(canvas, dome, Rimmed(jelly, Hex(0x139683), 7.0f));
  // The pad the jelly lands on reads as a lighter, flatter top.
  FillSoft(canvas, Ellipse({80.0f, 55.0f}, {46.0f, 7.0f}), Hex(0xA6FFE8, 0.5f), 5.0f);
  // Both ends have the same colour and only the alpha falls, from 0.55 at the foot to 0 at y 20,
  // so the shade melts into the jelly.
  Fill(canvas, dome, VerticalGradient(3.0f, Hex(0x0A6F60, 0.55f), 20.0f, Hex(0x0A6F60, 0.0f)));
  for (const auto& [center, radius] : {std::pair{Vector2{38.0f, 24.0f}, 4.0f},
                                       {Vector2{121.0f, 30.0f}, 3.2f},
                                       {Vector2{104.0f, 18.0f}, 2.3f},
                                       {Vector2{58.0f, 33.0f}, 1.8f}}) {
    Fill(canvas, Circle(center, radius), WithAlpha(kWhite, 0.28f));
    // The glint scales with its bubble: at radius 4 it is 1.4 wide in radius and sits 1.4 left and
    // 1.4 up.
    Fill(canvas, Circle(center + Vector2{-radius * 0.35f, radius * 0.35f}, radius * 0.35f), WithAlpha(kWhite, 0.7f));
  }
  GlossyHighlight(canvas, {52.0f, 53.0f}, {26.0f, 6.5f}, 0.8f);
  Fill(canvas, Circle({116.0f, 55.0f}, 3.0f), WithAlpha(kWhite, 0.75f));
  Stroke(canvas, dome, 3.0f, Hex(0x0A5E52));
}

void PaintLauncherBase(ImageCanvas& canvas) {
  const Color grain = Hex(0x6B3A1E, 0.5f);
  const Shape slab = Box({4.0f, 2.5f, 182.0f, 29.0f}, 12.0f);
  Fill(canvas, slab, VerticalGradient(2.0f, Hex(0x8A522D), 31.0f, Hex(0xC88A55)));
  // The strip reaches y 35, above the slab's top at 31.5; clipping it to the slab keeps the
  // rounded corners.
  Fill(canvas, Intersection(slab, Box({0.0f, 23.0f, 190.0f, 12.0f}, 0.0f)), Hex(0xE2AA72));
  Fill(canvas, Capsule({10.0f, 23.0f}, {180.0f, 23.0f}, 0.9f), grain);
  for (const float x : {52.0f, 96.0f, 140.0f}) {
    Fill(canvas, Capsule({x, 6.0f}, {x, 20.0f}, 1.0f), grain);
  }
  // One grain line for each of the four planks that the joints at x 52, 96 and 140 mark off.
  for (const auto& [from, to] : {std::pair{Vector2{16.0f, 14.0f}, Vector2{40.0f, 14.0f}},
                                 {{64.0f, 10.0f}, {86.0f, 10.0f}},
                                 {{108.0f, 15.0f}, {128.0f, 15.0f}},
                                 {{152.0f, 11.0f}, {174.0f, 11.0f}}}) {
    Fill(canvas, Capsule(from, to, 0.7f), Hex(0x6B3A1E, 0.3f));
  }
  for (const float x : {14.0f, 176.0f}) {
    Fill(canvas, Circle({x, 12.0f}, 2.4f), Hex(0x5A2F17));
    Fill(canvas, Circle({x - 0.6f, 12.6f}, 0.9f), Hex(0xE2AA72));
  }
  Stroke(canvas, slab, 2.5f, Hex(0x55301A));
}

// The two waves add up to at most 22, so the line stays between 100 and 144, inside the 150-pixel
// canvas.
float BackHill(float x) {
  return 122.0f + 16.0f * std::sin(x * kTwoPi / 300.0f + 1.2f) + 6.0f * std::sin(x * kTwoPi / 110.0f);
}

// Stays between 93 and 119. Its waves fit 3 and 8 times into the 600-pixel width, so both edges
// have the same height.
float FrontHill(float x) {
  return 106.0f + 9.0f * std::sin(x * kTwoPi / 200.0f + 0.4f) + 4.0f * std::sin(x * kTwoPi / 75.0f);
}

// Three blades poking up from the hill line at `base`.
Shape GrassTuft(float x, float base) {
  const Vector2 blades[] = {{x - 6.0f, base},         {x - 3.0f, base + 9.0f}, {x, base + 2.0f},
                            {x + 2.5f, base + 11.0f}, {x + 5.0f, base + 2.0f}, {x + 8.0f, base + 7.0f},
                            {x + 9.0f, base}};
  return Grown(Polygon({std::begin(blades), std::end(blades)}), 0.6f);
}

void DrawGrassTufts(ImageCanvas& canvas, const Color& color) {
  for (float x = 14.0f; x < 600.0f; x += 37.0f) {
    // Rooted 2 pixels under the hill line, since the tuft's foot is flat while the hill slopes.
    Fill(canvas, GrassTuft(x, FrontHill(x) - 2.0f), color);
  }
}

void DrawFlowers(ImageCanvas& canvas) {
  const Color petals[] = {Hex(0xFFFFFF), Hex(0xFFE45C), Hex(0xFF9BC8)};
  int index = 0;
  for (float x = 30.0f; x < 600.0f; x += 61.0f, ++index) {
    // `index % 3` picks both depth and petal colour: the flowers sit 14, 23 and 32 pixels below
    // the hill line in turn.
    const Vector2 center{x, FrontHill(x) - 14.0f - static_cast<float>(index % 3) * 9.0f};
    for (int petal = 0; petal < 5; ++petal) {
      const float angle = static_cast<float>(petal) * kTwoPi / 5.0f;
      Fill(canvas, Circle(center + Vector2{std::cos(angle), std::sin(angle)} * 3.0f, 2.4f), petals[index % 3]);
    }
    // Drawn after the petals to cover the 0.6-pixel gap they leave at the centre.
    Fill(canvas, Circle(center, 1.8f), Hex(0xFF9E1F));
  }
}

void PaintGround(ImageCanvas& canvas) {
  Fill(canvas, Below(BackHill, 600.0f), VerticalGradient(80.0f, Hex(0x4FA84A), 146.0f, Hex(0x74CC5C)));
  const Shape front = Below(FrontHill, 600.0f);
  Fill(canvas, front, VerticalGradient(0.0f, Hex(0x2F8A3A), 118.0f, Hex(0x8EDD5E)));
  // Taking away the same hill moved down by 6 leaves a bright band 6 pixels high along its crest.
  Fill(canvas, Difference(front, Moved(front, {0.0f, -6.0f})), Hex(0xB8F07E));
  DrawGrassTufts(canvas, Hex(0x8EDD5E));
  DrawFlowers(canvas);
}

// The launcher's pivot is at the bottom centre, so its squash and stretch work from the foot. The
// ground hangs from the top edge of its canvas, so its front hill line lies between 150 - 119 = 31
// and 150 - 93 = 57 pixels below the pivot.
constexpr ArtRecipe kRecipes[] = {
    {"launcher", WorldFrame(160, 70, {0.5f, 0.0f}), PaintLauncher},
    {"launcher_base", WorldFrame(190, 35, {0.5f, 0.0f}), PaintLauncherBase},
    {"ground", WorldFrame(600, 150, {0.5f, 1.0f}), PaintGround},
};

}  // namespace

std::span<const ArtRecipe> LauncherArt() { return kRecipes; }

}  // namespace jg
