#pragma once
// The application's icon for desktop menus: the jelly on a patch of sky, drawn by the game's own art.

#include "platform/render/renderer.h"

namespace jg {

// A square picture `size` pixels wide, rows from the top, ready for WritePng.
Image DrawAppIcon(int size);

}  // namespace jg
