/*
 * Passes a component's requests for routines, delayed calls and enabled changes on to the engine,
 * which it reaches through its scene object. The component must therefore be attached to an object
 * before it makes them.
 */
#include "platform/core/component.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace jg {

Component::~Component() {
  lifetime_->alive = false;
  // Normally teardown has taken it off every engine list already; this covers being freed any other way.
  if (object_ != nullptr) {
    object_->GetEngine().Forget(*this);
  }
}

Engine& Component::GetEngine() const { return object_->GetEngine(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) {
    return;
  }
  // Set before the engine is told, since the engine reads the flag to choose between the enabled
  // and the disabled hook.
  enabled_ = enabled;
  GetEngine().OnComponentEnabledChanged(*this);
}

void Component::StartRoutine(Routine routine) {
  // Only the object's state counts here: a disabled component on an active object can still start
  // routines.
  if (!object_->ActiveInHierarchy()) {
    Log::Warning("Routine not started: scene object " + object_->Name() + " is inactive");
    return;
  }
  GetEngine().Routines().Start(this, std::move(routine));
}

void Component::StopAllRoutines() { GetEngine().Routines().StopOwnedBy(this); }

void Component::ScheduleCall(std::function<void()> call, float seconds) {
  GetEngine().ScheduleCall(*this, std::move(call), seconds);
}

void Component::CancelInvokes() { GetEngine().CancelCalls(*this); }

}  // namespace jg
