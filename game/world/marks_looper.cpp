/*
 * Lays a column of height labels around the player on the first frame, then recycles them as the
 * player climbs or falls. OnFrame picks a direction by comparing the player with lastPersonRecord
 * and leaves the moving to PieceStrip::Follow, which calls back into Relabel for each moved mark.
 * OnFrame does nothing unless the strip holds its full count of marks.
 */
#include "game/world/marks_looper.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

#include "game/economy/saturating_int.h"
#include "game/flow/utils.h"
#include "game/player/canon_player.h"
#include "game/world/strip_errors.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace jg {
namespace {

// The returned view points into buffer, so it lasts only as long as the caller's array. 32
// characters hold any int, so the error result needs no check.
std::string_view FormatInt(int value, std::array<char, 32>& buffer) {
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return {buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data())};
}

}  // namespace

std::string MarksLooper::GetHeightText(int y) { return std::to_string(y / ScreenUnitScale); }

int MarksLooper::GetNearestMarkingPoint(int y) { return y / Step * Step; }

void MarksLooper::OnFirstFrame() {
  const CanonPlayer* player = CanonPlayer::Instance();
  if (markerTextPrefab == nullptr || player == nullptr) {
    Log::Error("MarksLooper needs a marker template and the player");
    return;
  }
  BuildStrip(player->Object().Position());
}

void MarksLooper::BuildStrip(Vector3 playerPosition) {
  const float screenRight = Utils::StageWorldDimensions().x;
  // For a player at y = 130 nearest is 100, so the marks run from -2400 to 2600 and index 50, the
  // centre, stands at 100.
  const int nearest = GetNearestMarkingPoint(RoundHalfToEvenToInt(playerPosition.y));
  const Vector3 start{markerRectWidth / 2.0f - screenRight, static_cast<float>(nearest - 50 * Step), 0.0f};
  for (int k = 0; k < kMarkCount; ++k) {
    const Vector3 at{start.x, start.y + static_cast<float>(k * Step), start.z};
    SceneObject& piece = GetEngine().Instantiate(*markerTextPrefab, at, &Object());
    WorldText* text = piece.GetComponentInChildren<WorldText>(true);
    if (text == nullptr) {
      Log::Error("MarksLooper: the marker template has no text");
      GetEngine().Destroy(piece);
      continue;
    }
    Relabel(*text);
    _cameraFollowList.Append(*text);
  }
  // Follow dereferences the centre, which is set only for a full strip; if a mark failed, the same
  // count test in OnFrame keeps Follow from running.
  if (_cameraFollowList.Count() == static_cast<std::size_t>(kMarkCount)) {
    _cameraFollowList.SetCenterIndex(kCenterIndex);
  }
  lastPersonRecord = playerPosition;
}

// Reads the mark's position, so the mark must already stand in its new place. The 13-character
// prefix and a label of at most 10 fit the 32 of _label.
void MarksLooper::Relabel(WorldText& mark) {
  const int height = RoundHalfToEvenToInt(mark.Object().Position().y);
  std::array<char, 32> digits{};
  const std::string_view label = FormatInt(height / ScreenUnitScale, digits);
  mark.text.assign(label);
  const std::size_t prefix = kNamePrefix.size();
  std::copy(kNamePrefix.begin(), kNamePrefix.end(), _label.begin());
  std::copy(label.begin(), label.end(), _label.begin() + static_cast<std::ptrdiff_t>(prefix));
  mark.Object().Rename({_label.data(), prefix + label.size()});
}

void MarksLooper::OnFrame() {
  const CanonPlayer* player = CanonPlayer::Instance();
  if (player == nullptr || _cameraFollowList.Count() != static_cast<std::size_t>(kMarkCount)) {
    return;
  }
  const Vector3 followed = player->Object().Position();
  const auto spacing = static_cast<float>(Step);
  StripDirection direction = StripDirection::None;
  // Follow updates the record only when a mark moves, so small steps add up until they exceed 50
  // units. With equal y the direction stays None and Follow is idle.
  if (PlaneDistance(followed, lastPersonRecord) > spacing) {
    if (followed.y > lastPersonRecord.y) {
      direction = StripDirection::Up;
    } else if (followed.y < lastPersonRecord.y) {
      direction = StripDirection::Down;
    }
  }
  const StripOutcome outcome =
      _cameraFollowList.Follow(followed, direction, spacing, kMaxMovesPerFrame, std::nullopt, lastPersonRecord,
                               [this](const Ref<WorldText>& mark) { Relabel(*mark); });
  if (outcome == StripOutcome::OutOfMoves) {
    throw std::runtime_error(StripErrors::For(direction));
  }
}

}  // namespace jg
