#pragma once
// Small helpers for building UI in scene code: elements placed by anchor, size and offset in
// reference units (the canvas is 1080 x 1920).

#include <string>
#include <string_view>

#include "platform/core/scene_object.h"
#include "platform/core/vector.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_text.h"

namespace jg {

class UIImage;

namespace ui {

UIImage& Image(SceneObject& object, std::string_view art, Color tint = {});
UIText& Text(SceneObject& object, std::string text, float fontSize, Color color,
             HorizontalAlignment alignment = HorizontalAlignment::Center);

inline constexpr Color kInk{0.22f, 0.16f, 0.36f, 1.0f};
inline constexpr Color kInkSoft{0.45f, 0.38f, 0.6f, 1.0f};
inline constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

}  // namespace ui
}  // namespace jg
