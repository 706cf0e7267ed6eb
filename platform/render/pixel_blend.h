#pragma once
// Rows of ARGB8888 pixels laid over others, with the very arithmetic of SDL's software blitter for a
// picture with its own alpha drawn unscaled and untinted (so a frame composed here is the frame SDL
// would have made, to the bit), only several pixels at a time:
//  - alpha 0 leaves the pixel under it, alpha 255 replaces it;
//  - otherwise each colour channel becomes (src * a >> 8) + (dst * (255 - a) >> 8) and the alpha
//    channel (src alpha * 255 >> 8) + (dst alpha * (255 - a) >> 8).

#include <cstdint>

namespace jg {

void BlendPixelsOver(const std::uint32_t* source, std::uint32_t* destination, int count);

}  // namespace jg
