#include "platform/core/routine_scheduler.h"

#include <algorithm>

#include "platform/core/component.h"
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

RoutineScheduler& RoutineScheduler::Of(Routine::Handle handle) {
  return *handle.promise().record->scheduler;
}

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
  record.current.resume();
}

bool RoutineScheduler::OwnerGone(const RoutineRecord& record) {
  return record.ownerLifetime && !record.ownerLifetime->alive;
}

bool RoutineScheduler::OwnedBy(const RoutineRecord& record, const Component* owner) {
  // By lifetime, not by address: a new component may sit where a freed owner was.
  return owner != nullptr && record.ownerLifetime == owner->LifeToken();
}

bool RoutineScheduler::IsDue(const RoutineRecord& record) const {
  if (OwnerGone(record)) {
    return false;
  }
  if (record.waitFrame >= frame_) {
    return false;
  }
  switch (record.wait) {
    case RoutineWait::NextFrame: return true;
    case RoutineWait::Seconds: return gameTime_ >= record.wakeTime;
    case RoutineWait::Condition: return record.ready(record.readyContext);
    default: return false;
  }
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
  std::erase_if(records_, [](const std::unique_ptr<RoutineRecord>& record) {
    if (record->wait != RoutineWait::Finished && !OwnerGone(*record)) {
      return false;
    }
    record->wait = RoutineWait::Finished;
    record->root.destroy();
    return true;
  });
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
