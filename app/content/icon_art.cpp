// Upgrade and currency icons. The upgrade icons are white so they sit on any button colour.

#include <utility>

#include "app/content/art_recipe.h"
#include "app/content/paint.h"

namespace jg {
namespace {

using namespace paint;

const Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

void DrawWhiteIcon(ImageCanvas& canvas, const Shape& shape) {
  DropShadow(canvas, shape, {0.0f, -4.0f}, 8.0f, 0.35f);
  Fill(canvas, shape, VerticalGradient(shape.bounds.y, Hex(0xE6EBF5), shape.bounds.y + shape.bounds.height, kWhite));
}

void PaintHeightIcon(ImageCanvas& canvas) {
  const Shape head = Grown(Polygon({{55.0f, 96.0f}, {88.0f, 60.0f}, {22.0f, 60.0f}}), 5.0f);
  const Shape shaft = Box({41.0f, 18.0f, 28.0f, 50.0f}, 9.0f);
  DrawWhiteIcon(canvas, Union(head, shaft));
}

void PaintStorageIcon(ImageCanvas& canvas) {
  const Shape lid = Box({27.0f, 85.0f, 56.0f, 15.0f}, 6.0f);
  Shape jar = Union(Box({34.0f, 72.0f, 42.0f, 11.0f}, 3.0f), Box({19.0f, 10.0f, 72.0f, 66.0f}, 24.0f));
  // The shine and the rings around the candies inside are cut out, so the button shows through.
  jar = Difference(std::move(jar), Capsule({31.0f, 46.0f}, {31.0f, 62.0f}, 3.5f));
  for (const auto& [center, radius] :
       {std::pair{Vector2{41.0f, 29.0f}, 11.0f}, {Vector2{66.0f, 27.0f}, 10.0f}, {Vector2{56.0f, 49.0f}, 10.0f}}) {
    jar = Difference(std::move(jar), Outline(Circle(center, radius), 3.5f));
  }
  DrawWhiteIcon(canvas, Union(lid, jar));
}

void PaintOfflineIcon(ImageCanvas& canvas) {
  const Vector2 center{50.0f, 50.0f};
  const Shape moon = Difference(Circle({84.0f, 83.0f}, 17.0f), Circle({93.0f, 90.0f}, 14.0f));
  const Shape hands = Union(Capsule(center, {50.0f, 73.0f}, 4.5f), Capsule(center, {67.0f, 42.0f}, 4.5f));
  Shape clock = Difference(Circle(center, 40.0f), Union(hands, Outline(Circle(center, 32.0f), 3.5f)));
  clock = Union(Difference(clock, Grown(moon, 5.0f)), moon);
  clock = Union(clock, Circle(center, 3.0f));
  DrawWhiteIcon(canvas, clock);
}

void PaintCoinIcon(ImageCanvas& canvas) {
  const Shape edge = Circle({45.0f, 43.0f}, 40.0f);
  const Shape face = Circle({45.0f, 47.0f}, 39.0f);
  DropShadow(canvas, edge, {0.0f, -2.0f}, 5.0f, 0.3f);
  Fill(canvas, edge, Hex(0xD17A00));
  Fill(canvas, face, Rimmed(VerticalGradient(8.0f, Hex(0xFFAE12), 86.0f, Hex(0xFFE36A)), Hex(0xFFC52E), 4.0f));
  Stroke(canvas, Circle({45.0f, 47.0f}, 30.0f), 3.0f, Hex(0xE89A08, 0.85f));
  // A jelly drop stamped into the coin: a dark rim below, a light one above.
  const Shape drop =
      SmoothUnion(Circle({45.0f, 41.0f}, 13.0f), Polygon({{45.0f, 66.0f}, {34.0f, 46.0f}, {56.0f, 46.0f}}), 4.0f);
  Fill(canvas, Moved(drop, {0.0f, -1.8f}), Hex(0xC97400));
  Fill(canvas, Moved(drop, {0.0f, 1.2f}), Hex(0xFFF6C8));
  Fill(canvas, drop, VerticalGradient(28.0f, Hex(0xFFB21A), 66.0f, Hex(0xFFD84A)));
  GlossyHighlight(canvas, {33.0f, 68.0f}, {14.0f, 7.0f}, 0.7f);
  Stroke(canvas, Union(edge, face), 2.5f, Hex(0x8F5200));
}

// The video offers' mark: a play triangle cut out of a white disc, so the button colour shows through.
void PaintPlayIcon(ImageCanvas& canvas) {
  const Vector2 center{55.0f, 55.0f};
  const Shape triangle = Grown(Polygon({{44.0f, 34.0f}, {44.0f, 76.0f}, {77.0f, 55.0f}}), 3.0f);
  DrawWhiteIcon(canvas, Difference(Circle(center, 44.0f), triangle));
}

constexpr ArtRecipe kRecipes[] = {
    {"icon_height", UiFrame(110, 110), PaintHeightIcon},   {"icon_storage", UiFrame(110, 110), PaintStorageIcon},
    {"icon_offline", UiFrame(110, 110), PaintOfflineIcon}, {"icon_evo", UiFrame(90, 90), PaintCoinIcon},
    {"icon_play", UiFrame(110, 110), PaintPlayIcon},
};

}  // namespace

std::span<const ArtRecipe> IconArt() { return kRecipes; }

}  // namespace jg
