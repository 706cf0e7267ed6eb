#pragma once
// RevivePanel: the offer that opens when the gliding jelly hits an enemy. A video watched to its
// reward resumes the glide from where it froze, take and storage untouched; a decline (with
// "no_thanks") or a video closed early ends the round as a full store does.

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace jg {

class QelRvButton;

class RevivePanel : public Component {
 public:
  Ref<QelRvButton> rvButton;  // set in the scene

  // Bound to the decline button.
  void NoThanksPressed();
  // Closes the panel and ends the round.
  void EndRound();

  void OnCreate() override;
  void OnDestroyed() override;

 private:
  void OnRvShown(bool shouldReceiveReward, int multiplier);
};

}  // namespace jg
