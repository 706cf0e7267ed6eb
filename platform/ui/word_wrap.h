#pragma once
// Word wrapping for UI text, measured by the renderer that will draw it.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/renderer.h"

namespace jg {

// Breaks text into lines at spaces so that no line measures wider than maxWidth pixels; a word that
// is wider on its own keeps a line to itself. '\n' always breaks, runs of spaces count as one.
// Writes the lines into `lines`, reusing the strings already there, and returns how many it wrote
// (entries past that count are left over from earlier calls).
std::size_t WrapWords(std::string_view text, float maxWidth, Renderer& renderer, int pixelSize,
                      std::vector<std::string>& lines);

}  // namespace jg
