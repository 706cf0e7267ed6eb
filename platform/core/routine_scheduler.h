#pragma once
// Keeps every running routine and resumes each when what it waits for has come.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/routine.h"

namespace jg {

class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;
  ~RoutineScheduler();

  // Runs the routine at once up to its first wait. Returns false when it finished without waiting,
  // and when the owner is already gone (the routine is then not run at all).
  bool Start(Component* owner, Routine routine);

  // The routine pass of a frame: resumes routines waiting for the next frame, for seconds that have
  // passed, or for a condition that now holds.
  void ResumeDue();
  void ResumeEndOfFrame();

  // Ends the owner's routines. Safe to call from inside one of them: frames are freed in Collect().
  void StopOwnedBy(const Component* owner);
  void StopAll();

  // Frees the frames of finished routines and of routines whose owner is gone. The engine calls it
  // after the destroyed hooks and before any owner's memory is released.
  void Collect();

  void SetClock(double gameTime, std::int64_t frame) {
    gameTime_ = gameTime;
    frame_ = frame;
  }
  double GameTime() const { return gameTime_; }
  std::int64_t Frame() const { return frame_; }
  std::size_t RunningCount() const;
  std::size_t RunningCountOf(const Component* owner) const;

  // Used by the awaitables: the scheduler that owns a suspended routine.
  static RoutineScheduler& Of(Routine::Handle handle);
  void Suspend(Routine::Handle waiting, RoutineWait wait, double wakeTime = 0.0);

 private:
  void Resume(RoutineRecord& record);
  static bool OwnerGone(const RoutineRecord& record);
  static bool OwnedBy(const RoutineRecord& record, const Component* owner);
  bool IsDue(RoutineRecord& record) const;
  static bool ConditionHolds(RoutineRecord& record);

  std::vector<std::unique_ptr<RoutineRecord>> records_;
  double gameTime_ = 0.0;
  std::int64_t frame_ = 0;
};

}  // namespace jg
