#pragma once
// ResampleImage: a picture made at another size on the CPU, averaging the source pixels each target
// pixel covers when shrinking and blending the nearest four when growing. Colours are weighted by
// their alpha, so transparent pixels never darken an edge.

#include "platform/render/renderer.h"

namespace jg {

// Sizes below 1 are taken as 1.
Image ResampleImage(const Image& source, int width, int height);

}  // namespace jg
