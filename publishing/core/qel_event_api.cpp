/*
 * Claims the scene-wide sender slot and runs each event's request as a routine here.
 */
#include "publishing/core/qel_event_api.h"

#include "publishing/core/api_req_handler.h"

namespace jg {

void QelEventApi::OnCreate() { ClaimInstance(*this); }

void QelEventApi::SendEvent(const QelEvent& event) {
  StartRoutine(ApiReqHandler::SendEventRequest(event.ToGetQueryString()));
}

}  // namespace jg
