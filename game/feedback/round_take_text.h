#pragma once
// RoundTakeText: the round's take so far, counting up on the storage panel while the jelly glides and
// returns, so the wait for the payout shows what it is about. Each eaten reward makes it pop.

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace jg {

class UIText;

class RoundTakeText : public Component {
 public:
  static constexpr float kCatchUpPerSecond = 6.0f;  // share of the gap closed per second
  static constexpr float kPopSeconds = 0.25f;
  static constexpr float kPopScale = 1.3f;

  // Set in the scene: the text it writes "+<take>" to.
  Ref<UIText> label;

  void OnFrame() override;

  int Shown() const { return _shown; }

 private:
  void CountTowards(int take, float deltaTime);
  void StepPop(float deltaTime);
  void Write();

  int _shown = 0;
  int _written = -1;
  int _lastTake = 0;
  float _popElapsed = kPopSeconds;
};

}  // namespace jg
