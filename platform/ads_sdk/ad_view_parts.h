#pragma once
// Building blocks shared by the full-screen advert and the banner: a top-level object with its own
// canvas, kept across scene loads, and elements placed on it in reference units.

#include <string>

#include "platform/core/scene_object.h"
#include "platform/core/vector.h"
#include "platform/ui/ui_layout.h"

namespace jg {

class Engine;

namespace ad_view {

SceneObject& CanvasRoot(Engine& engine, std::string name, int sortingOrder);
using ui::Element;
using ui::Stretched;
// A label that lets touches through to what lies beneath it.
void Label(SceneObject& object, std::string text, float fontSize, Color color);

}  // namespace ad_view
}  // namespace jg
