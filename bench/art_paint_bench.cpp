// Painting every piece of the game's art once, straight from the recipes (the library would hand
// out its cached copies instead).

#include <benchmark/benchmark.h>

#include <span>

#include "app/content/art_recipe.h"

namespace {

using ThemeList = std::span<const jg::ArtRecipe> (*)();
constexpr ThemeList kThemes[] = {jg::CharacterArt, jg::LauncherArt, jg::SkyArt,  jg::PickupArt, jg::WorldArt,
                                 jg::HintArt,      jg::UiArt,       jg::IconArt, jg::LogoArt};

void PaintEveryPiece(benchmark::State& state) {
  for (auto _ : state) {
    for (const ThemeList theme : kThemes) {
      for (const jg::ArtRecipe& recipe : theme()) {
        benchmark::DoNotOptimize(jg::PaintRecipe(recipe));
      }
    }
  }
}
BENCHMARK(PaintEveryPiece)->Unit(benchmark::kMillisecond);

}  // namespace
