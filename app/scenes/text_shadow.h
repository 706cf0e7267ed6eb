#pragma once
// TextShadow: a dark copy of the parent's world text, drawn just behind it, so that a light label
// stays readable on the bright sky near the ground and on the night sky higher up.

#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "platform/render/world_text.h"

namespace jg {

class TextShadow final : public Component {
 public:
  void OnLateFrame() override {
    const SceneObject* parent = Object().Parent();
    const WorldText* source = parent != nullptr ? parent->GetComponent<WorldText>() : nullptr;
    WorldText* shadow = GetComponent<WorldText>();
    if (source != nullptr && shadow != nullptr && shadow->text != source->text) {
      shadow->text = source->text;
    }
  }
};

}  // namespace jg
