#include "platform/core/routine_scheduler.h"

#include <algorithm>

#include "platform/core/component.h"
#include "platform/core/game_code_guard.h"
#include "platform/core/log.h"

namespace jg {
RoutineScheduler::~RoutineScheduler() {
  StopAll();
  Collect();
}

bool RoutineScheduler::Start(Component* owner, Routine routine) {
  if (owner != nullptr && !owner->LifeToken()->alive) {
    Log::Warning("Routine not started: its component is already destroyed");
    return false;  // the Routine goes out of scope here and frees its frame unrun
  }
  if (owner != nullptr && owner->IsInert()) {
    Log::Warning("Routine not started: its component was stopped by a set-up error");
    return false;
  }
  Routine::Handle root = routine.Release();
  if (!root) {
    return false;
  }
  auto record = std::make_unique<RoutineRecord>();
  record->root = root;
  record->current = root;
  record->owner = owner;
  record->ownerLifetime = owner != nullptr ? owner->LifeToken() : nullptr;
  record->scheduler = this;
  root.promise().record = record.get();
  RoutineRecord& started = *record;
  records_.push_back(std::move(record));
  Resume(started);
  return started.wait != RoutineWait::Finished;
}

RoutineScheduler& RoutineScheduler::Of(Routine::Handle handle) { return *handle.promise().record->scheduler; }

void RoutineScheduler::Suspend(Routine::Handle waiting, RoutineWait wait, double wakeTime) {
  RoutineRecord& record = *waiting.promise().record;
  if (record.wait == RoutineWait::Finished) {
    return;  // stopped from inside itself; it must never be resumed again
  }
  record.current = waiting;
  record.wait = wait;
  record.wakeTime = wakeTime;
  record.waitFrame = frame_;
}

void RoutineScheduler::Resume(RoutineRecord& record) {
  record.wait = RoutineWait::Running;
  // Each resume is guarded on its own: what one routine does never keeps the others waiting.
  GuardGameCode([&record] { record.current.resume(); });
}

bool RoutineScheduler::OwnerGone(const RoutineRecord& record) {
  if (record.ownerLifetime && !record.ownerLifetime->alive) {
    return true;
  }
  // Every routine of the chain that runs on an object of its own ends with that object.
  for (Routine::Handle link = record.current; link; link = link.promise().continuation) {
    const LifetimeToken& self = link.promise().selfLifetime;
    if (self && !self->alive) {
      return true;
    }
  }
  return false;
}

bool RoutineScheduler::OwnedBy(const RoutineRecord& record, const Component* owner) {
  // By lifetime, not by address: a new component may sit where a freed owner was.
  return owner != nullptr && record.ownerLifetime == owner->LifeToken();
}

bool RoutineScheduler::IsDue(RoutineRecord& record) const {
  if (OwnerGone(record)) {
    return false;
  }
  if (record.waitFrame >= frame_) {
    return false;
  }
  switch (record.wait) {
    case RoutineWait::NextFrame: return true;
    case RoutineWait::Seconds: return gameTime_ >= record.wakeTime;
    case RoutineWait::Condition: return ConditionHolds(record);
    default: return false;
  }
}

// A condition is game code like the routine that waits on it: one that throws ends its routine.
bool RoutineScheduler::ConditionHolds(RoutineRecord& record) {
  bool holds = false;
  if (GuardGameCode([&] { holds = record.ready(record.readyContext); }) != GuardOutcome::Ran) {
    record.wait = RoutineWait::Finished;
    return false;
  }
  return holds;
}

void RoutineScheduler::ResumeDue() {
  // Routines started while this pass runs are appended and have waited in this frame, so the count
  // taken here is all that can be due.
  const std::size_t count = records_.size();
  for (std::size_t i = 0; i < count; ++i) {
    RoutineRecord& record = *records_[i];
    if (IsDue(record)) {
      Resume(record);
    }
  }
}

void RoutineScheduler::ResumeEndOfFrame() {
  const std::size_t count = records_.size();
  for (std::size_t i = 0; i < count; ++i) {
    RoutineRecord& record = *records_[i];
    if (record.wait == RoutineWait::EndOfFrame && !OwnerGone(record)) {
      Resume(record);
    }
  }
}

void RoutineScheduler::StopOwnedBy(const Component* owner) {
  for (const auto& record : records_) {
    if (OwnedBy(*record, owner)) {
      record->wait = RoutineWait::Finished;
    }
  }
}

void RoutineScheduler::StopAll() {
  for (const auto& record : records_) {
    record->wait = RoutineWait::Finished;
  }
}

void RoutineScheduler::Collect() {
  // Taken off the list before any frame goes: freeing a frame runs its locals' destructors, which are
  // game code and may start or stop routines.
  std::vector<std::unique_ptr<RoutineRecord>> ended;
  for (std::unique_ptr<RoutineRecord>& record : records_) {
    if (record->wait == RoutineWait::Finished || OwnerGone(*record)) {
      record->wait = RoutineWait::Finished;
      ended.push_back(std::move(record));
    }
  }
  if (ended.empty()) {
    return;
  }
  std::erase(records_, nullptr);
  for (const std::unique_ptr<RoutineRecord>& record : ended) {
    GuardGameCode([&record] { record->root.destroy(); });  // nested routines go with the root's frame
  }
}

std::size_t RoutineScheduler::RunningCount() const {
  return static_cast<std::size_t>(std::count_if(records_.begin(), records_.end(), [](const auto& record) {
    return record->wait != RoutineWait::Finished && !OwnerGone(*record);
  }));
}

std::size_t RoutineScheduler::RunningCountOf(const Component* owner) const {
  return static_cast<std::size_t>(std::count_if(records_.begin(), records_.end(), [owner](const auto& record) {
    return OwnedBy(*record, owner) && record->wait != RoutineWait::Finished && !OwnerGone(*record);
  }));
}

}  // namespace jg
