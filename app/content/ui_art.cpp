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

void PaintPanel(ImageCanvas& canvas) { DrawSoftCard(canvas, 18.0f, 48.0f); }

void PaintSmallPanel(ImageCanvas& canvas) { DrawSoftCard(canvas, 12.0f, 56.0f); }

void PaintCard(ImageCanvas& canvas) { DrawSoftCard(canvas, 22.0f, 56.0f); }

void PaintBarBack(ImageCanvas& canvas) {
  const Shape bar = Box({0.0f, 0.0f, 860.0f, 70.0f}, 35.0f);
  Fill(canvas, bar, VerticalGradient(0.0f, Hex(0x1B1036, 0.38f), 70.0f, Hex(0x1B1036, 0.58f)));
  // A light lip along the bottom edge sells the bar as a groove.
  Fill(canvas, Difference(bar, Moved(bar, {0.0f, 3.0f})), WithAlpha(kWhite, 0.22f));
}

void PaintBarFill(ImageCanvas& canvas) {
  const Shape bar = Box({5.0f, 5.0f, 850.0f, 60.0f}, 30.0f);
  Fill(canvas, bar, Rimmed(VerticalGradient(5.0f, Hex(0xFF8A1C), 62.0f, Hex(0xFFD947)), Hex(0xF57A12), 4.0f));
  Fill(canvas, Box({24.0f, 38.0f, 812.0f, 18.0f}, 9.0f),
       VerticalGradient(38.0f, WithAlpha(kWhite, 0.08f), 56.0f, WithAlpha(kWhite, 0.6f)));
  Stroke(canvas, bar, 2.0f, Hex(0xE0650C));
}

using palette::ButtonColors;

// A chunky button: its face stands on a darker edge, the 3D look casual games press down.
void PaintButton(ImageCanvas& canvas, const ButtonColors& colors) {
  const float w = static_cast<float>(canvas.Width());
  const float h = static_cast<float>(canvas.Height());
  const float radius = std::min(54.0f, 0.3f * h);
  const Shape body = Box({8.0f, 12.0f, w - 16.0f, h - 20.0f}, radius);
  const Shape face = Box({8.0f, 28.0f, w - 16.0f, h - 36.0f}, radius);
  DropShadow(canvas, body, {0.0f, -5.0f}, 12.0f, 0.3f);
  Fill(canvas, body, colors.side);
  Fill(canvas, face,
       Rimmed(VerticalGradient(28.0f, colors.faceBottom, h - 8.0f, colors.faceTop), Lighter(colors.faceTop, 0.25f),
              5.0f));
  // The gloss band sits in the upper quarter of the face, whatever the size.
  const float glossHeight = 0.25f * h;
  const float glossY = h - 22.0f - glossHeight;
  Fill(canvas, Box({34.0f, glossY, w - 68.0f, glossHeight}, glossHeight * 0.5f),
       VerticalGradient(glossY, WithAlpha(kWhite, 0.04f), glossY + glossHeight, WithAlpha(kWhite, 0.5f)));
  Fill(canvas, Circle({50.0f, h - 48.0f}, 7.0f), WithAlpha(kWhite, 0.75f));
  Stroke(canvas, body, 4.0f, colors.outline);
}

void PaintGreenButton(ImageCanvas& canvas) { PaintButton(canvas, palette::kGreen); }

void PaintGreyButton(ImageCanvas& canvas) { PaintButton(canvas, palette::kGrey); }

void PaintVideoButton(ImageCanvas& canvas) { PaintButton(canvas, palette::kVideo); }

void PaintFreeUpgradeButton(ImageCanvas& canvas) { PaintButton(canvas, palette::kVideo); }

void PaintWideGreyButton(ImageCanvas& canvas) { PaintButton(canvas, palette::kGrey); }

// The standard button's canvas; the video and wide buttons are larger.
constexpr ArtFrame kButtonFrame = UiFrame(300, 260);

// The round-end and offline panels' card, taller than the tutorial's.
void PaintTallCard(ImageCanvas& canvas) { DrawSoftCard(canvas, 22.0f, 64.0f); }

constexpr ArtRecipe kRecipes[] = {
    {"panel", UiFrame(1000, 380), PaintPanel},
    {"panel_small", UiFrame(560, 150), PaintSmallPanel},
    {"bar_back", UiFrame(860, 70), PaintBarBack},
    {"bar_fill", UiFrame(860, 70), PaintBarFill},
    {"button", kButtonFrame, PaintGreenButton},
    {"button_grey", kButtonFrame, PaintGreyButton},
    {"card", UiFrame(900, 520), PaintCard},
    {"card_tall", UiFrame(900, 1000), PaintTallCard},
    {"button_video", UiFrame(640, 190), PaintVideoButton},
    {"button_free", kButtonFrame, PaintFreeUpgradeButton},
    {"button_wide_grey", UiFrame(520, 150), PaintWideGreyButton},
};

}  // namespace

std::span<const ArtRecipe> UiArt() { return kRecipes; }

}  // namespace jg
