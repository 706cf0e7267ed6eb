#pragma once
// StartListeningForTaps: lets the first tap of the scene start a round, once the scene has settled.

#include "game/flow/game_manager.h"
#include "platform/core/component.h"

namespace jg {

class StartListeningForTaps : public Component {
 public:
  void OnFirstFrame() override {
    if (GameManager* manager = GameManager::Instance()) {
      manager->AttachListeners();
    }
  }
};

}  // namespace jg
