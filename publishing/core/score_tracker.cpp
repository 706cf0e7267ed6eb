/*
 * Copies the milestone groups and the height reader at creation and checks later upgrades against
 * those copies. The configuration must therefore have arrived before this component is created.
 * Upgrades go to the event server first; a matching mark then also goes through
 * SendAttributionEvent, which development builds use at creation for the whole list.
 */
#include "publishing/core/score_tracker.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/number_text.h"
#include "publishing/core/qel_manager.h"
#include "publishing/core/send_qel_event.h"
#include "publishing/core/tenjin_manager.h"

namespace jg {

void ScoreTracker::OnCreate() {
  SceneObject* root = GetEngine().Find(QelManager::kObjectName);
  _qelManager = root != nullptr ? root->GetComponent<QelManager>() : nullptr;
  // Without a configuration the group list stays empty: upgrades are still reported to the event
  // server, but no mark can match.
  if (_qelManager && _qelManager->AppConf) {
    _ppeEvents = _qelManager->AppConf->ppe_events;
  } else {
    Log::Error("ScoreTracker: no QelManager with a configuration; no milestones to report");
  }
  // Upgrades read this copy, so a reader assigned to HeightSpec after creation has no effect.
  _heightSpec = HeightSpec;
  if (GetEngine().Config().developmentBuild) {
    Log::Info("This is a debug build!");
    RunAllMarkerEvents();
  }
}

void ScoreTracker::SendAttributionEvent(const PpeEventsJson& group, int mark) {
  TenjinManager* attribution = _qelManager ? _qelManager->QelTenjinManager.Get() : nullptr;
  if (attribution == nullptr) {
    Log::Error("ScoreTracker: no TenjinManager for " + group.prefix + ToText(mark));
    return;
  }
  attribution->SendEvent(group.prefix + ToText(mark));
}

void ScoreTracker::RunAllMarkerEvents() {
  for (const PpeEventsJson& group : _ppeEvents) {
    for (const int mark : group.marks) {
      SendAttributionEvent(group, mark);
      Log::Info("DEBUG EVENT SENT: " + group.prefix + ToText(mark));
    }
  }
}

void ScoreTracker::OnHeightUpgraded() {
  // Calling an empty std::function would throw, so the upgrade is logged and dropped instead.
  if (!_heightSpec) {
    Log::Error("ScoreTracker: no height spec to read");
    return;
  }
  const int height = _heightSpec();
  Log::Info(" _heightSpec.GetSpecIntValue() " + ToText(height));
  SendQelEvent("HEIGHT_UPGRADE", static_cast<float>(height), "");
  for (const PpeEventsJson& group : _ppeEvents) {
    if (group.name != "HEIGHT_REACHED") {
      continue;
    }
    for (const int mark : group.marks) {
      // Equality, not a threshold: with marks 5 and 10, a step from 4 to 6 matches neither, and a
      // second call at height 5 reports 5 again.
      if (mark != height) {
        continue;
      }
      SendQelEvent("HEIGHT_EVENT_REACHED", static_cast<float>(height), "sent to tenjin");
      Log::Info("Firing event for mark " + ToText(mark));
      SendAttributionEvent(group, mark);
      break;  // one report per group, even for a mark listed twice
    }
  }
}

}  // namespace jg
