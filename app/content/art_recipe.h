#pragma once
// ArtRecipe: how one named sprite of the game is drawn, and at what size. Each themed art file lists
// its recipes; the art library gathers the lists and paints a piece the first time it is drawn.

#include <span>
#include <string_view>

#include "platform/core/vector.h"
#include "platform/render/image_canvas.h"
#include "platform/render/sprite.h"

namespace jg {

// World art is drawn at 100 pixels per world unit; UI art at its size in reference pixels.
inline constexpr float kWorldPixelsPerUnit = 100.0f;
inline constexpr float kUiPixelsPerUnit = 1.0f;

// The canvas a piece is painted on and how the sprite maps it onto the world: all a scene needs to
// place and size the piece before (or without) painting it.
struct ArtFrame {
  int width;
  int height;
  float pixelsPerUnit;
  Vector2 pivot;
};

constexpr ArtFrame WorldFrame(int width, int height, Vector2 pivot = {0.5f, 0.5f}) {
  return {width, height, kWorldPixelsPerUnit, pivot};
}

constexpr ArtFrame UiFrame(int width, int height) { return {width, height, kUiPixelsPerUnit, {0.5f, 0.5f}}; }

struct ArtRecipe {
  std::string_view name;
  ArtFrame frame;
  // Paints the piece on a clear canvas of the frame's size.
  void (*paint)(ImageCanvas& canvas);
};

// The piece painted now, on a canvas of its frame's size.
inline Image PaintRecipe(const ArtRecipe& recipe) {
  ImageCanvas canvas(recipe.frame.width, recipe.frame.height);
  recipe.paint(canvas);
  return canvas.Pixels();
}

// The recipes of each theme, in the order the library lists their names.
std::span<const ArtRecipe> CharacterArt();
std::span<const ArtRecipe> LauncherArt();
std::span<const ArtRecipe> SkyArt();
std::span<const ArtRecipe> PickupArt();
std::span<const ArtRecipe> WorldArt();
std::span<const ArtRecipe> HintArt();
std::span<const ArtRecipe> UiArt();
std::span<const ArtRecipe> IconArt();
std::span<const ArtRecipe> LogoArt();

}  // namespace jg
