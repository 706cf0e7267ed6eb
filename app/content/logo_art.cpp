// The title's plaque on the boot screen: a glossy magenta jelly slab with sparkles, for the name to sit
// on in white. Drawn at its on-screen size in reference pixels.

#include "app/content/art_recipe.h"
#include "app/content/paint.h"

namespace jg {
namespace {

using namespace paint;

const Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

constexpr float kWidth = 900.0f;
constexpr float kHeight = 300.0f;

void PaintLogoPlaque(ImageCanvas& canvas) {
  // A slab that wobbles a little at its top, like a jelly that has just landed.
  const Shape slab = SmoothUnion(Box({30.0f, 40.0f, kWidth - 60.0f, 190.0f}, 80.0f),
                                 Ellipse({kWidth * 0.5f, 215.0f}, {300.0f, 50.0f}), 40.0f);
  const Shape face = Moved(Grown(slab, -10.0f), {0.0f, 8.0f});
  DropShadow(canvas, slab, {0.0f, -10.0f}, 18.0f, 0.35f);
  Fill(canvas, slab, Hex(0x8E0F5A));
  Fill(canvas, face, Rimmed(VerticalGradient(40.0f, Hex(0xB3146F), 265.0f, Hex(0xE0449A)), Hex(0xF27BB9), 6.0f));
  GlossyHighlight(canvas, {kWidth * 0.3f, 222.0f}, {150.0f, 18.0f}, 0.55f);
  Stroke(canvas, slab, 5.0f, Hex(0x5E0A3C));
  Sparkle(canvas, {70.0f, 250.0f}, 26.0f, WithAlpha(kWhite, 0.9f));
  Sparkle(canvas, {kWidth - 60.0f, 70.0f}, 20.0f, WithAlpha(kWhite, 0.85f));
  Sparkle(canvas, {kWidth - 120.0f, 262.0f}, 14.0f, WithAlpha(kWhite, 0.8f));
}

constexpr ArtRecipe kRecipes[] = {
    {"logo_plaque", UiFrame(static_cast<int>(kWidth), static_cast<int>(kHeight)), PaintLogoPlaque},
};

}  // namespace

std::span<const ArtRecipe> LogoArt() { return kRecipes; }

}  // namespace jg
