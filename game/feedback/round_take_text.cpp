#include "game/feedback/round_take_text.h"

#include <algorithm>
#include <cmath>

#include "game/flow/round_manager.h"
#include "game/flow/utils.h"
#include "platform/core/frame_clock.h"
#include "platform/core/scene_object.h"
#include "platform/ui/ui_text.h"

namespace jg {

void RoundTakeText::OnFrame() {
  const RoundManager* rounds = RoundManager::Instance();
  const int take = rounds != nullptr ? rounds->TotalRoundRewardCollected() : 0;
  const float deltaTime = Time::DeltaTime();
  if (take > _lastTake) {
    _popElapsed = 0.0f;  // a reward was eaten
  }
  _lastTake = take;
  CountTowards(take, deltaTime);
  StepPop(deltaTime);
  Write();
}

// Up in steps that shrink as the count nears the take, never by less than 1; a new round (a take
// lower than the count) starts again from it at once.
void RoundTakeText::CountTowards(int take, float deltaTime) {
  if (take < _shown) {
    _shown = take;
    return;
  }
  if (take == _shown) {
    return;
  }
  const double gap = static_cast<double>(take) - static_cast<double>(_shown);
  const double step = std::max(1.0, std::ceil(gap * std::min(1.0f, kCatchUpPerSecond * deltaTime)));
  _shown = static_cast<int>(std::min<double>(take, _shown + step));
}

void RoundTakeText::StepPop(float deltaTime) {
  if (_popElapsed >= kPopSeconds) {
    return;
  }
  _popElapsed = std::min(kPopSeconds, _popElapsed + deltaTime);
  const float t = _popElapsed / kPopSeconds;
  const float scale = 1.0f + (kPopScale - 1.0f) * (1.0f - t) * (1.0f - t);
  Object().SetLocalScale({scale, scale, 1.0f});
}

void RoundTakeText::Write() {
  UIText* text = label.Get();
  if (text == nullptr || _written == _shown) {
    return;
  }
  _written = _shown;
  text->SetText("+" + Utils::FloatToText(static_cast<float>(_shown)));
}

}  // namespace jg
