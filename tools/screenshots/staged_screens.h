#pragma once
// StagedScreens: moments of the game scene that play would take long to reach (a payout of billions,
// a large offline gift, the shop's cards in each state, the FREE card), set up directly on the real
// scene in a headless engine and drawn offscreen. The screenshot program renders them for the README;
// the screenshot tests compare them with reviewed pictures.

#include <optional>
#include <span>
#include <string_view>

#include "platform/render/renderer.h"

namespace jg {

struct StagedScreen {
  std::string_view name;   // also the picture's file name, without ".png"
  std::string_view about;  // what the picture shows
};

std::span<const StagedScreen> StagedScreens();

// The named moment at the given screen size; nothing for an unknown name or when drawing fails.
std::optional<Image> RenderStagedScreen(std::string_view name, int width, int height);

}  // namespace jg
