#pragma once
// ScoreTracker: reports the launch-height upgrades. Every height upgrade goes to the event server as
// "HEIGHT_UPGRADE"; an upgrade that lands exactly on a mark of a "HEIGHT_REACHED" group of the remote
// configuration also goes out as "HEIGHT_EVENT_REACHED" and as the attribution event prefix + mark.
// A development build fires every configured mark to the attribution SDK once, at creation.
//
// The publishing layer does not know the game's stats: the scene hands it the reader of the height
// value (the player's "HEIGHT" spec, rounded up).

#include <functional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "publishing/core/qel_config_json.h"

namespace jg {

class QelManager;

class ScoreTracker : public Component {
 public:
  // Set in the scene: the height spec's integer value.
  std::function<int()> HeightSpec;

  // Bound in the scene to the height upgrade button's OnUpgraded.
  void OnHeightUpgraded();

  void OnCreate() override;

 private:
  void RunAllMarkerEvents();
  void SendAttributionEvent(const PpeEventsJson& group, int mark);

  std::vector<PpeEventsJson> _ppeEvents;
  Ref<QelManager> _qelManager;
  std::function<int()> _heightSpec;
};

}  // namespace jg
