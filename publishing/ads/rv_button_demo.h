#pragma once
// RvButtonDemo: a demonstration button that turns usable once the rewarded video unit has an ad. It shows
// no ad itself.

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace jg {

class Button;
class SceneObject;
class QelRewarded;

class RvButtonDemo : public Component {
 public:
  void OnFirstFrame() override;
  void OnDestroyed() override;

 private:
  void OnAdReady();

  Ref<SceneObject> _qelManager;
  Ref<QelRewarded> _unit;
  Ref<Button> _button;
};

}  // namespace jg
