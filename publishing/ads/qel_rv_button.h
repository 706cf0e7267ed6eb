#pragma once
// QelRvButton: the component behind every button that offers a rewarded video. The button becomes
// clickable once a video is available; a click asks the ad manager to show it, and when that video
// closes the button reports OnRvShown(shouldGiveReward, RvMultiplier) to its panel. The reward
// counts only when the SDK granted it before the close.
//
// A click while no video is Ready starts nothing and is not followed: the button only listens for
// the close of a video it asked for, never for one another button started.

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/multicast.h"
#include "platform/core/ref.h"

namespace jg {

class Button;
class QelAdBase;
class QelManager;

class QelRvButton : public Component {
 public:
  bool HandleButtonState = true;  // a scene value that nothing reads
  Multicast<bool, std::int32_t> OnRvShown;
  std::int32_t RvMultiplier = 2;
  Ref<QelManager> _qelManager;
  Ref<QelAdBase> RV;

  // Bound to the button's click.
  void ShowRv();

  bool ShouldGiveReward() const { return _shouldGiveReward; }

  void OnFirstFrame() override;
  void OnDestroyed() override;

 private:
  void OnAdReadyEvent();
  void OnRewardedReceived();
  void OnAdClosedEvent();
  void SubscribeToTheVideo();
  void UnsubscribeFromTheVideo();

  bool _shouldGiveReward = false;
  bool requestPending_ = false;
};

}  // namespace jg
