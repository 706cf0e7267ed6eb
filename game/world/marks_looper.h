#pragma once
// MarksLooper: the height marks beside the glide, 101 world texts 50 units apart that follow the
// player. A mark moved to the other end is relabelled with its new height ("255" at y = 2550) and
// renamed "HeightMarker_" followed by that label.

#include <array>
#include <string>
#include <string_view>

#include "game/world/piece_strip.h"
#include "platform/core/component.h"
#include "platform/core/scene.h"
#include "platform/render/world_text.h"

namespace jg {

class MarksLooper : public Component {
 public:
  static constexpr int Step = 50;
  static constexpr int ScreenUnitScale = 10;
  static constexpr int kMarkCount = 101;
  static constexpr int kCenterIndex = 50;
  static constexpr int kMaxMovesPerFrame = 10001;
  static constexpr std::string_view kNamePrefix = "HeightMarker_";

  // Set in the scene: the mark (a world text) and the width of its rectangle.
  const Template* markerTextPrefab = nullptr;
  float markerRectWidth = 0.0f;
  Vector3 lastPersonRecord;

  // The label of a mark at height y: y / 10, rounded toward zero.
  static std::string GetHeightText(int y);
  // The multiple of 50 nearest to y toward zero.
  static int GetNearestMarkingPoint(int y);

  void OnFirstFrame() override;
  void OnFrame() override;

  const PieceStrip<Ref<WorldText>>& Strip() const { return _cameraFollowList; }

 private:
  void BuildStrip(Vector3 playerPosition);
  // Relabels in place: the label and the name keep their buffers, so recycling allocates nothing.
  void Relabel(WorldText& mark);

  PieceStrip<Ref<WorldText>> _cameraFollowList;
  std::array<char, 32> _label{};
};

}  // namespace jg
