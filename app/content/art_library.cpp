/*
 * Hands out the game's sprites by name, building each on first request and sharing it from then
 * on. Get looks in the cache, and on a miss Draw finds the recipe and wraps it in a sprite that
 * calls Paint only when its pixels are needed. Paint also keeps the count and the total time that
 * the library reports.
 */
#include "app/content/art_library.h"

#include <functional>
#include <map>
#include <string>

#include "app/content/art_recipe.h"
#include "platform/core/log.h"
#include "platform/render/image_canvas.h"

namespace jg {
namespace {

using ThemeList = std::span<const ArtRecipe> (*)();

// A theme must be listed here for Get and Names to see it. If two recipes share a name, the one in
// the earlier theme is used.
constexpr ThemeList kThemes[] = {CharacterArt, LauncherArt, SkyArt,  PickupArt, WorldArt,
                                 HintArt,      UiArt,       IconArt, LogoArt};

const ArtRecipe* FindRecipe(std::string_view name) {
  for (const ThemeList theme : kThemes) {
    for (const ArtRecipe& recipe : theme()) {
      if (recipe.name == name) {
        return &recipe;
      }
    }
  }
  return nullptr;
}

// A magenta square, easy to spot on screen.
std::shared_ptr<const Sprite> Placeholder() {
  constexpr int kSize = 16;
  ImageCanvas canvas(kSize, kSize);
  canvas.Fill({1.0f, 0.0f, 1.0f, 1.0f});
  return std::make_shared<const Sprite>(canvas.Share(), kWorldPixelsPerUnit);
}

// Sprites already drawn, and placeholders already handed out for unknown names.
std::map<std::string, std::shared_ptr<const Sprite>, std::less<>>& Cache() {
  static std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> cache;
  return cache;
}

int piecesPainted = 0;

Image Paint(const ArtRecipe& recipe) {
  const TimeSpent::Scope timed(ArtLibrary::PaintingTime());
  ++piecesPainted;
  return PaintRecipe(recipe);
}

// Known pieces are painted the first time they are drawn or their pixels are read: a scene sizes and
// places them from the recipe's frame alone.
std::shared_ptr<const Sprite> Draw(std::string_view name) {
  if (const ArtRecipe* recipe = FindRecipe(name)) {
    const ArtFrame& frame = recipe->frame;
    // The lambda keeps only a pointer to the recipe and may run much later, so the recipes must
    // outlive the sprites.
    return std::make_shared<const Sprite>(
        frame.width, frame.height, [recipe] { return Paint(*recipe); }, frame.pixelsPerUnit, frame.pivot);
  }
  Log::Error("ArtLibrary: no art named '" + std::string(name) + "', drawing a placeholder");
  return Placeholder();
}

}  // namespace

std::shared_ptr<const Sprite> ArtLibrary::Get(std::string_view name) {
  auto& cache = Cache();
  if (const auto found = cache.find(name); found != cache.end()) {
    return found->second;
  }
  // A placeholder is stored under the unknown name too, so the error is logged once per name and
  // not at each request.
  return cache.emplace(std::string(name), Draw(name)).first->second;
}

const std::vector<std::string_view>& ArtLibrary::Names() {
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> all;
    for (const ThemeList theme : kThemes) {
      for (const ArtRecipe& recipe : theme()) {
        all.push_back(recipe.name);
      }
    }
    return all;
  }();
  return names;
}

TimeSpent& ArtLibrary::PaintingTime() {
  static TimeSpent spent;
  return spent;
}

int ArtLibrary::PiecesPainted() { return piecesPainted; }

}  // namespace jg
