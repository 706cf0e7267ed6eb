// Panels, bars, buttons and the tutorial card, drawn at their on-screen size in reference pixels.

#include <algorithm>

#include "app/content/art_recipe.h"
#include "app/content/button_palette.h"
#include "app/content/paint.h"

namespace jg {
namespace {

using namespace paint;

const Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// A white card with a soft shadow under it, filling the canvas less the shadow's margin.
void DrawSoftCard(ImageCanvas& canvas, float margin, float radius) {
  const float width = static_cast<float>(canvas.Width());
  const float height = static_cast<float>(canvas.Height());
  const ScreenRect face{margin, margin * 1.6f, width - 2.0f * margin, height - margin * 2.3f};
  const Shape card = Box(face, radius);
  DropShadow(canvas, card, {0.0f, -margin * 0.45f}, margin * 1.1f, 0.28f);
  Fill(canvas, card, VerticalGradient(face.y, Hex(0xEEF0F8), face.y + face.height, kWhite));
  Stroke(canvas, Grown(card, -1.5f), 2.0f, Hex(0xFFFFFF, 0.9f));
  Stroke(canvas, card, 1.5f, Hex(0xD9DDEA));
}

std::shared_ptr<const Sprite> DrawPanel() {
  ImageCanvas canvas(1000, 380);
  DrawSoftCard(canvas, 18.0f, 48.0f);
  return UiSprite(canvas);
}

std::shared_ptr<const Sprite> DrawSmallPanel() {
  ImageCanvas canvas(560, 150);
  DrawSoftCard(canvas, 12.0f, 56.0f);
  return UiSprite(canvas);
}

std::shared_ptr<const Sprite> DrawCard() {
  ImageCanvas canvas(900, 520);
  DrawSoftCard(canvas, 22.0f, 56.0f);
  return UiSprite(canvas);
}

std::shared_ptr<const Sprite> DrawBarBack() {
  ImageCanvas canvas(860, 70);
  const Shape bar = Box({0.0f, 0.0f, 860.0f, 70.0f}, 35.0f);
  Fill(canvas, bar, VerticalGradient(0.0f, Hex(0x1B1036, 0.38f), 70.0f, Hex(0x1B1036, 0.58f)));
  // A light lip along the bottom edge sells the bar as a groove.
  Fill(canvas, Difference(bar, Moved(bar, {0.0f, 3.0f})), WithAlpha(kWhite, 0.22f));
  return UiSprite(canvas);
}

std::shared_ptr<const Sprite> DrawBarFill() {
  ImageCanvas canvas(860, 70);
  const Shape bar = Box({5.0f, 5.0f, 850.0f, 60.0f}, 30.0f);
  Fill(canvas, bar, Rimmed(VerticalGradient(5.0f, Hex(0xFF8A1C), 62.0f, Hex(0xFFD947)), Hex(0xF57A12), 4.0f));
  Fill(canvas, Box({24.0f, 38.0f, 812.0f, 18.0f}, 9.0f),
       VerticalGradient(38.0f, WithAlpha(kWhite, 0.08f), 56.0f, WithAlpha(kWhite, 0.6f)));
  Stroke(canvas, bar, 2.0f, Hex(0xE0650C));
  return UiSprite(canvas);
}

using palette::ButtonColors;

// A chunky button: its face stands on a darker edge, the 3D look casual games press down.
std::shared_ptr<const Sprite> DrawButton(const ButtonColors& colors, int width = 300, int height = 260) {
  ImageCanvas canvas(width, height);
  const float w = static_cast<float>(width);
  const float h = static_cast<float>(height);
  const float radius = std::min(54.0f, 0.3f * h);
  const Shape body = Box({8.0f, 12.0f, w - 16.0f, h - 20.0f}, radius);
  const Shape face = Box({8.0f, 28.0f, w - 16.0f, h - 36.0f}, radius);
  DropShadow(canvas, body, {0.0f, -5.0f}, 12.0f, 0.3f);
  Fill(canvas, body, colors.side);
  Fill(canvas, face,
       Rimmed(VerticalGradient(28.0f, colors.faceBottom, h - 8.0f, colors.faceTop), Lighter(colors.faceTop, 0.25f), 5.0f));
  // The gloss band sits in the upper quarter of the face, whatever the size.
  const float glossHeight = 0.25f * h;
  const float glossY = h - 22.0f - glossHeight;
  Fill(canvas, Box({34.0f, glossY, w - 68.0f, glossHeight}, glossHeight * 0.5f),
       VerticalGradient(glossY, WithAlpha(kWhite, 0.04f), glossY + glossHeight, WithAlpha(kWhite, 0.5f)));
  Fill(canvas, Circle({50.0f, h - 48.0f}, 7.0f), WithAlpha(kWhite, 0.75f));
  Stroke(canvas, body, 4.0f, colors.outline);
  return UiSprite(canvas);
}

std::shared_ptr<const Sprite> DrawGreenButton() { return DrawButton(palette::kGreen); }

std::shared_ptr<const Sprite> DrawGreyButton() { return DrawButton(palette::kGrey); }

std::shared_ptr<const Sprite> DrawVideoButton() { return DrawButton(palette::kVideo, 640, 190); }

std::shared_ptr<const Sprite> DrawFreeUpgradeButton() { return DrawButton(palette::kVideo); }

std::shared_ptr<const Sprite> DrawWideGreyButton() { return DrawButton(palette::kGrey, 520, 150); }

// The round-end and offline panels' card, taller than the tutorial's.
std::shared_ptr<const Sprite> DrawTallCard() {
  ImageCanvas canvas(900, 1000);
  DrawSoftCard(canvas, 22.0f, 64.0f);
  return UiSprite(canvas);
}

constexpr ArtRecipe kRecipes[] = {
    {"panel", DrawPanel},        {"panel_small", DrawSmallPanel}, {"bar_back", DrawBarBack}, {"bar_fill", DrawBarFill},
    {"button", DrawGreenButton}, {"button_grey", DrawGreyButton}, {"card", DrawCard},
    {"card_tall", DrawTallCard}, {"button_video", DrawVideoButton}, {"button_free", DrawFreeUpgradeButton},
    {"button_wide_grey", DrawWideGreyButton},
};

}  // namespace

std::span<const ArtRecipe> UiArt() { return kRecipes; }

}  // namespace jg
