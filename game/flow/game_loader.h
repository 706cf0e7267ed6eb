#pragma once
// GameLoader: the boot scene's loader. It waits for the publishing root's OnQelReady and then loads
// "GameScene" in place of the boot scene, without watching the load.

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace jg {

class QelManager;

class GameLoader : public Component {
 public:
  static constexpr const char* kGameSceneName = "GameScene";

  Ref<QelManager> _qelManager;

  void OnFirstFrame() override;
  void OnDestroyed() override;

 private:
  void OnSdkInitialed();
};

}  // namespace jg
