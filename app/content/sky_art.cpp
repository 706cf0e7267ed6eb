// The sky and what floats in it: gradient, stars, clouds and the height markers.

#include <cmath>

#include "app/content/art_recipe.h"
#include "app/content/paint.h"

namespace jg {
namespace {

using namespace paint;

const Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// Nearly white low down and light blue overhead; the sky backdrop tints it from day to night.
void PaintSky(ImageCanvas& canvas) {
  const Color overhead = Hex(0x7DBDFF);
  const float height = static_cast<float>(canvas.Height());
  Fill(canvas, Box({0.0f, 0.0f, 64.0f, height}, 0.0f),
       [&](Vector2 p, float) { return Color::Lerp(kWhite, overhead, std::pow(p.y / height, 0.8f)); });
}

void PaintStar(ImageCanvas& canvas) { Sparkle(canvas, {6.0f, 6.0f}, 5.6f, kWhite); }

Shape CloudShape() {
  Shape cloud = Box({22.0f, 8.0f, 138.0f, 28.0f}, 14.0f);
  for (const auto& [center, radius] : {std::pair{Vector2{58.0f, 40.0f}, 25.0f},
                                       {Vector2{97.0f, 47.0f}, 30.0f},
                                       {Vector2{135.0f, 37.0f}, 22.0f},
                                       {Vector2{33.0f, 27.0f}, 17.0f},
                                       {Vector2{155.0f, 25.0f}, 15.0f}}) {
    cloud = SmoothUnion(std::move(cloud), Circle(center, radius), 8.0f);
  }
  return cloud;
}

void PaintCloud(ImageCanvas& canvas) {
  const Shape cloud = CloudShape();
  Fill(canvas, cloud, Rimmed(VerticalGradient(8.0f, Hex(0xC3D1EC), 42.0f, kWhite), Hex(0xE4ECFA), 3.0f));
  FillSoft(canvas, Ellipse({92.0f, 14.0f}, {60.0f, 6.0f}), Hex(0xAFC0E2, 0.35f), 8.0f);
  GlossyHighlight(canvas, {88.0f, 66.0f}, {18.0f, 7.0f}, 0.6f);
  Stroke(canvas, cloud, 2.0f, Hex(0xB4C4E4, 0.9f));
}

// White so the game tints each marker; the dashes keep it light against the sky.
void PaintHeightMark(ImageCanvas& canvas) {
  for (float x = 2.0f; x < 480.0f; x += 36.0f) {
    Fill(canvas, Capsule({x + 2.0f, 2.0f}, {x + 20.0f, 2.0f}, 2.0f), kWhite);
  }
}

constexpr ArtRecipe kRecipes[] = {
    {"sky", WorldFrame(64, 512), PaintSky},
    {"star", WorldFrame(12, 12), PaintStar},
    {"cloud", WorldFrame(180, 80), PaintCloud},
    {"height_mark", WorldFrame(500, 4), PaintHeightMark},
};

}  // namespace

std::span<const ArtRecipe> SkyArt() { return kRecipes; }

}  // namespace jg
