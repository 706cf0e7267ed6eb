#include "platform/device/advertising_id_service.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace jg {

bool AdvertisingIdService::RequestAdvertisingIdentifierAsync(Callback callback) {
  Engine* engine = Engine::CurrentOrNull();
  AdvertisingIdService* service = engine != nullptr ? engine->GetSystem<AdvertisingIdService>() : nullptr;
  if (service == nullptr) {
    return false;
  }
  service->Request(std::move(callback));
  return true;
}

void AdvertisingIdService::Request(Callback callback) {
  const double now = Engine::Current().Clock().Time();
  pending_.push_back({std::move(callback), now + answer_.latencySeconds});
}

void AdvertisingIdService::Present() {
  if (pending_.empty()) {
    return;
  }
  const double now = Engine::Current().Clock().Time();
  // Answered ones are taken out first: a callback may ask again.
  std::vector<Pending> due;
  std::erase_if(pending_, [&](Pending& pending) {
    if (pending.dueTime > now) {
      return false;
    }
    due.push_back(std::move(pending));
    return true;
  });
  for (Pending& answer : due) {
    if (!answer.callback) {
      continue;
    }
    // Called from the frame's drawing step, outside the hooks' guard: a throwing callback must not
    // end the frame.
    try {
      answer.callback(answer_.id, answer_.trackingEnabled, answer_.error);
    } catch (const std::exception& error) {
      Log::Exception(std::string("Advertising id callback: ") + error.what());
    }
  }
}

}  // namespace jg
