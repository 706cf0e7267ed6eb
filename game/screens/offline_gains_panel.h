#pragma once
// OfflineGainsPanel: pays the offline gift on the first start after time away, plainly by "Claim" or
// multiplied by a rewarded video. The first round cannot start before this is settled: the panel
// attaches the tap-to-start listener exactly once, whichever way the gift goes (or at once, when there
// is nothing to pay).

#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace jg {

class OfflineMeasure;
class QelManager;
class QelRvButton;
class UIText;

class OfflineGainsPanel : public Component {
 public:
  // Set in the scene.
  Ref<UIText> rewardText;
  Ref<QelRvButton> rvButton;
  // Optional: a line saying how long the player was away, read from the measurement.
  Ref<UIText> awayText;
  Ref<OfflineMeasure> offlineMeasure;

  // Bound in the scene to OfflineMeasure::OnOfflineGift.
  void OfflineRewardReceived(int reward);
  // Bound to the claim button.
  void Claim();

  int Reward() const { return _reward; }

  // "3 h 5 min", "45 min", "2 d 4 h": the time away as the panel writes it.
  static std::string AwayText(int minutes);

  void OnFirstFrame() override;
  void OnDestroyed() override;

 private:
  void OnRvShown(bool shouldGiveReward, int rewardMultiplier);
  static void AttachTapToStart();

  int _reward = 0;
  Ref<QelManager> _qelManager;
  bool _subscribed = false;
};

}  // namespace jg
