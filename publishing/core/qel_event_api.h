#pragma once
// QelEventApi: the scene-wide single sender of analytics events. It lives on "QelManager" for the
// whole run, so a request started in any scene completes in the background.

#include "platform/core/component.h"
#include "platform/core/single_instance.h"
#include "publishing/core/qel_event.h"

namespace jg {

class QelEventApi : public Component, public SingleInstance<QelEventApi> {
 public:
  void OnCreate() override;

  // Builds the query string now, so it holds the identity of this moment, and starts its request.
  void SendEvent(const QelEvent& event);
};

}  // namespace jg
