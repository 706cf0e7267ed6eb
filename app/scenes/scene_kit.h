#pragma once
// The kit every scene, panel and template of the game is built with: pictures in the world, the main
// camera over the game's sky, and UI elements placed by named anchor, size and offset in reference
// units (the canvas is 1080 x 1920) with the game's inks.

#include <string>
#include <string_view>

#include "platform/core/scene_object.h"
#include "platform/core/vector.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_text.h"

namespace jg {

class Camera;
class Engine;
class SpriteRenderer;
class UIImage;

// A looked-up name (game_scene_names.h) as an object's name.
inline std::string StringOf(std::string_view name) { return std::string(name); }

// A picture from the art library on `object`, drawn at `sortingOrder` (higher is in front).
SpriteRenderer& AddSprite(SceneObject& object, std::string_view art, int sortingOrder);

// The clear colour behind the sky backdrop: the day sky the game opens on.
inline constexpr Color kSkyColour{0.55f, 0.78f, 0.98f, 1.0f};

// "Main Camera", tagged as the main camera, at rest over the launcher and cleared to the sky colour.
// Callers add what their scene needs before the sky goes on (AddSky): the backdrop reads the camera as
// it is then.
Camera& BuildMainCamera(Engine& engine);
// The sky backdrop, on a child of the camera so that it travels with the view.
void AddSky(Camera& camera);

// Where an element hangs on its parent, as fractions of the parent's width and height.
namespace anchor {
inline constexpr Vector2 kCentre{0.5f, 0.5f};
inline constexpr Vector2 kTop{0.5f, 1.0f};
inline constexpr Vector2 kBottom{0.5f, 0.0f};
inline constexpr Vector2 kLeft{0.0f, 0.5f};
inline constexpr Vector2 kRight{1.0f, 0.5f};
inline constexpr Vector2 kTopLeft{0.0f, 1.0f};
}  // namespace anchor

namespace ui {

UIImage& Image(SceneObject& object, std::string_view art, Color tint = {});
UIText& Text(SceneObject& object, std::string text, float fontSize, Color color,
             HorizontalAlignment alignment = HorizontalAlignment::Center);

inline constexpr Color kInk{0.22f, 0.16f, 0.36f, 1.0f};
inline constexpr Color kInkSoft{0.45f, 0.38f, 0.6f, 1.0f};
inline constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

}  // namespace ui
}  // namespace jg
