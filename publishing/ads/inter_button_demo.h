#pragma once
// InterButtonDemo: a demonstration button that turns usable once the interstitial unit has an ad. It shows
// no ad itself.

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace jg {

class Button;
class SceneObject;
class QelInter;

class InterButtonDemo : public Component {
 public:
  void OnFirstFrame() override;
  void OnDestroyed() override;

 private:
  void OnAdReady();

  Ref<SceneObject> _qelManager;
  Ref<QelInter> _unit;
  Ref<Button> _button;
};

}  // namespace jg
