/*
 * Moves control between nested coroutines and hands waiting ones to the scheduler. Awaiting a
 * routine makes it the record's current one, and finishing it passes control back to its parent.
 * The chain shares one RoutineRecord, which must be attached to the root before it first runs.
 */
#include "platform/core/routine.h"

#include <exception>
#include <string>

#include "platform/core/log.h"
#include "platform/core/routine_scheduler.h"

namespace jg {

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle finished) noexcept {
  promise_type& promise = finished.promise();
  RoutineRecord* record = promise.record;
  // A record already marked Finished was stopped or failed, so the parent must not run on.
  if (promise.continuation && record != nullptr && record->wait != RoutineWait::Finished) {
    record->current = promise.continuation;
    record->wait = RoutineWait::Running;
    return promise.continuation;
  }
  if (record != nullptr) {
    record->wait = RoutineWait::Finished;
  }
  // Returns control to whoever resumed the chain; the frame stays suspended until its owner
  // destroys it.
  return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() noexcept {
  try {
    throw;
  } catch (const std::exception& error) {
    Log::Exception(std::string("Routine stopped by an exception: ") + error.what());
  } catch (...) {
    Log::Exception("Routine stopped by an unknown exception");
  }
  // Runs before the final suspend, which then sees Finished and skips the parent: an exception in
  // a nested routine ends the whole chain.
  if (record != nullptr) {
    record->wait = RoutineWait::Finished;
  }
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) {
      handle_.destroy();
    }
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) {
    handle_.destroy();
  }
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
  promise_type& child = handle_.promise();
  child.continuation = parent;
  // The parent needs a record by now; the child borrows it, so its own waits reach the same
  // scheduler.
  child.record = parent.promise().record;
  child.record->current = handle_;
  return handle_;
}

void Seconds::await_suspend(Routine::Handle waiting) const noexcept {
  RoutineScheduler& scheduler = RoutineScheduler::Of(waiting);
  // The deadline is fixed here: 0.5 seconds awaited at game time 10.0 gives a wake time of 10.5.
  scheduler.Suspend(waiting, RoutineWait::Seconds, scheduler.GameTime() + static_cast<double>(seconds));
}

void NextFrame::await_suspend(Routine::Handle waiting) const noexcept {
  RoutineScheduler::Of(waiting).Suspend(waiting, RoutineWait::NextFrame);
}

void EndOfFrame::await_suspend(Routine::Handle waiting) const noexcept {
  RoutineScheduler::Of(waiting).Suspend(waiting, RoutineWait::EndOfFrame);
}

void SuspendRoutineOnCondition(Routine::Handle waiting, bool (*test)(const void*), const void* context) {
  RoutineRecord& record = *waiting.promise().record;
  // Only the pointer is stored, so the context must outlive the wait.
  record.ready = test;
  record.readyContext = context;
  RoutineScheduler::Of(waiting).Suspend(waiting, RoutineWait::Condition);
}

}  // namespace jg
