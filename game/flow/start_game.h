#pragma once
// StartGame: relays the shop panels' animation events to the round sequencer.

#include "platform/core/component.h"

namespace jg {

class StartGame : public Component {
 public:
  void StartRound();
  void EndRound();
};

}  // namespace jg
