/*
 * Finds the player once on the first frame, then lets subclasses poll one number per frame.
 * InitComps must run before LookUpSpec, which reads the _props it sets. ShowIfChanged compares the
 * number with the caller's lastShown and redraws only on a difference.
 */
#include "game/economy/updateable_stat.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/economy/canon_player_props.h"
#include "game/economy/player_lookup.h"
#include "game/economy/saturating_int.h"
#include "game/flow/utils.h"
#include "game/player/player_base.h"
#include "platform/ui/ui_text.h"

namespace jg {

bool UpdateableStat::ApproximatelyEqual(float a, float b) {
  // At 2,000,000 the tolerance is about 2, so a step of 1 counts as unchanged.
  const float relative = 0.000001f * std::max(std::fabs(a), std::fabs(b));
  // Keeps 0 equal to 0, where the relative tolerance is 0 and the strict comparison would fail.
  const float floor = 8.0f * std::numeric_limits<float>::denorm_min();
  return std::fabs(a - b) < std::max(relative, floor);
}

void UpdateableStat::OnFirstFrame() { InitComps(); }

void UpdateableStat::InitComps() {
  PlayerBase& player = FindPlayerBase(GetEngine());
  Player = player;
  _props = player.Props.get();
  textRef = GetComponent<UIText>();
}

// StorageCostTextScript starts lastShown at -1000000, so an ordinary first value differs and gets
// written.
void UpdateableStat::ShowIfChanged(float value, float& lastShown, std::string_view unit) {
  if (ApproximatelyEqual(value, lastShown)) {
    return;
  }
  lastShown = value;
  SetText(Utils::FloatToText(value) + std::string(unit));
}

void UpdateableStat::ShowIfChanged(float value, int& lastShown, std::string_view unit) {
  if (ApproximatelyEqual(value, static_cast<float>(lastShown))) {
    return;
  }
  lastShown = TruncateToInt(value);
  SetText(Utils::FloatToText(static_cast<float>(lastShown)) + std::string(unit));
}

UpgradeableSpecBase* UpdateableStat::LookUpSpec(std::string_view specName) {
  _canonProps = dynamic_cast<CanonPlayerProps*>(_props);
  return _props != nullptr ? _props->GetSpecFieldByName(specName) : nullptr;
}

void UpdateableStat::SetText(const std::string& text) {
  if (textRef) {
    textRef->SetText(text);
  }
}

}  // namespace jg
