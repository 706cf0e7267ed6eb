#pragma once
// UsefullTKBase: a component that needs the player's property set, found through the tag "Player"
// on the first frame.

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace jg {

class PlayerBase;
class PlayerPropsBase;

class UsefullTKBase : public Component {
 public:
  void OnFirstFrame() override { InitComps(); }

 protected:
  // Stops the set-up with a missing-component error when the player or its PlayerBase is absent.
  virtual void InitComps();

  Ref<PlayerBase> _player;
  PlayerPropsBase* _props = nullptr;  // owned by the player controller
};

}  // namespace jg
