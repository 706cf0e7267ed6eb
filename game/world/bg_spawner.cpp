/*
 * Builds a ladder of height marks once, on the first frame, going up from the start point. Each
 * mark is made under the start point and carries its scaled offset both as its text and in its
 * object name.
 */
#include "game/world/bg_spawner.h"

#include <string>

#include "game/flow/utils.h"
#include "platform/core/application_context.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/number_text.h"
#include "platform/render/world_text.h"

namespace jg {

const ClassWideValues bgSpawnerValues(BgSpawner::MultiplierScale);

void BgSpawner::OnFirstFrame() {
  const Vector3 stage = Utils::StageWorldDimensions();
  Log::Info("stageDimensions " + ToText(stage.x) + ", " + ToText(stage.y));
  if (heightPrefab == nullptr || !StartPoint) {
    Log::Error("BgSpawner needs a mark template and a start point");
    return;
  }
  const float baseY = StartPoint->Position().y;
  for (int offset = 0; offset < kLadderHeight; offset += kStep) {
    // For a mark centred on its position this puts the left edge at -stage.x: a width of 2 and a
    // stage.x of 5 give x = -4, covering -5 to -3.
    const Vector3 at{markerRectWidth / 2.0f - stage.x, baseY + static_cast<float>(offset), 0.0f};
    SceneObject& mark = GetEngine().Instantiate(*heightPrefab, at, StartPoint.Get());
    const std::string label = std::to_string(offset / MultiplierScale);
    if (WorldText* text = mark.GetComponentInChildren<WorldText>(true)) {
      text->text = label;
    }
    mark.SetName(std::string(kNamePrefix) + label);
  }
}

}  // namespace jg
