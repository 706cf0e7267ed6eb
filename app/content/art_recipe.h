#pragma once
// ArtRecipe: how one named sprite of the game is drawn. Each themed art file lists its recipes; the
// art library gathers the lists and draws a sprite the first time someone asks for it.

#include <memory>
#include <span>
#include <string_view>

#include "platform/core/vector.h"
#include "platform/render/image_canvas.h"
#include "platform/render/sprite.h"

namespace jg {

struct ArtRecipe {
  std::string_view name;
  std::shared_ptr<const Sprite> (*draw)();
};

// World art is drawn at 100 pixels per world unit; UI art at its size in reference pixels.
inline constexpr float kWorldPixelsPerUnit = 100.0f;
inline constexpr float kUiPixelsPerUnit = 1.0f;

inline std::shared_ptr<const Sprite> WorldSprite(const ImageCanvas& canvas, Vector2 pivot = {0.5f, 0.5f}) {
  return std::make_shared<const Sprite>(canvas.Share(), kWorldPixelsPerUnit, pivot);
}

inline std::shared_ptr<const Sprite> UiSprite(const ImageCanvas& canvas) {
  return std::make_shared<const Sprite>(canvas.Share(), kUiPixelsPerUnit, Vector2{0.5f, 0.5f});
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
