#pragma once
// BgSpawner: a fixed ladder of 1000 height marks, one every 50 units above a start point, laid out
// once on the first frame and never moved again (they follow the start point as its children).

#include <string_view>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene.h"

namespace jg {

class BgSpawner : public Component {
 public:
  static inline int MultiplierScale = 10;
  static constexpr int kStep = 50;
  static constexpr int kLadderHeight = 50000;
  static constexpr std::string_view kNamePrefix = "HeightMarker_";

  // Set in the scene: the mark (a world text), the width of its rectangle, and the object that gives
  // the ladder its base and becomes the parent of every mark.
  const Template* heightPrefab = nullptr;
  float markerRectWidth = 0.0f;
  Ref<SceneObject> StartPoint;

  void OnFirstFrame() override;
};

}  // namespace jg
