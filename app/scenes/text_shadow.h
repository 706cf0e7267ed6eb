#pragma once
// TextShadow: a dark copy of the parent's world text, drawn just behind it, so that a light label
// stays readable on the bright sky near the ground and on the night sky higher up.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/render/world_text.h"

namespace jg {

class TextShadow final : public Component {
 public:
  void OnLateFrame() override {
    WorldText* source = source_.Get();
    WorldText* shadow = shadow_.Get();
    if (source == nullptr || shadow == nullptr) {
      FindTexts();
      source = source_.Get();
      shadow = shadow_.Get();
    }
    if (source != nullptr && shadow != nullptr && shadow->text != source->text) {
      shadow->text = source->text;
    }
  }

 private:
  // Looked up once rather than every frame: the shadow and its label live and die together.
  void FindTexts() {
    const SceneObject* parent = Object().Parent();
    source_ = parent != nullptr ? parent->GetComponent<WorldText>() : nullptr;
    shadow_ = GetComponent<WorldText>();
  }

  Ref<WorldText> source_;
  Ref<WorldText> shadow_;
};

}  // namespace jg
