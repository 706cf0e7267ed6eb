#pragma once
// Timed routines on C++20 coroutines.
//
//   Routine Blink() {
//     while (true) {
//       co_await Seconds{0.5f};   // scaled game time
//       Toggle();
//     }
//   }
//   StartRoutine(Blink());
//
// A routine belongs to the component that started it and ends when it returns, when that component is
// destroyed or its scene object deactivated, or when the component calls StopAllRoutines(). Routines
// can await one another (`co_await Other();` runs Other to its end first) and anything that offers a
// readiness test through WaitUntil, which is how web requests are awaited. A member routine of another
// component (`co_await other->Work();`) is tied to that component too: when it goes, the whole chain
// of routines waiting on it ends. Every frame of a routine is freed before the memory of its owner.

#include <concepts>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "platform/core/lifetime.h"

namespace jg {

class Component;
class RoutineScheduler;
struct RoutineRecord;

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle finished) noexcept;
    void await_resume() const noexcept {}
  };

  struct promise_type {
    RoutineRecord* record = nullptr;  // the root routine's bookkeeping, shared by nested routines
    Handle continuation;              // the routine awaiting this one, if any
    // The lifetime of the object a member routine runs on (a component's `Work()`), so that a routine
    // awaited by another one still ends with its own object.
    LifetimeToken selfLifetime;

    promise_type() = default;
    template <class Self, class... Args>
    requires requires(const Self& self) {
      { self.LifeToken() } -> std::convertible_to<LifetimeToken>;
    }
    explicit promise_type(const Self& self, const Args&... /*arguments*/) : selfLifetime(self.LifeToken()) {}

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    void unhandled_exception() noexcept;
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool Valid() const { return static_cast<bool>(handle_); }

  // Awaiting a routine runs it as part of the awaiting one.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept;
  void await_resume() const noexcept {}

 private:
  friend class RoutineScheduler;
  Handle Release() { return std::exchange(handle_, {}); }
  explicit Routine(Handle handle) : handle_(handle) {}
  Handle handle_;
};

enum class RoutineWait { Running, NextFrame, Seconds, EndOfFrame, Condition, Finished };

// Bookkeeping of one started routine; it lives exactly as long as the root coroutine frame.
struct RoutineRecord {
  RoutineScheduler* scheduler = nullptr;
  Routine::Handle root;
  Routine::Handle current;      // the innermost routine, the one to resume
  Component* owner = nullptr;   // compared only; read nothing through it
  LifetimeToken ownerLifetime;  // an owner that is gone ends the routine
  RoutineWait wait = RoutineWait::Running;
  std::int64_t waitFrame = 0;  // frame in which the wait began; nothing resumes in that same pass
  double wakeTime = 0.0;
  bool (*ready)(const void* context) = nullptr;
  const void* readyContext = nullptr;
};

// Waits this many seconds of scaled game time; resumes in the first frame at or past the deadline.
struct Seconds {
  float seconds = 0.0f;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle waiting) const noexcept;
  void await_resume() const noexcept {}
};

// Resumes in the next frame's routine pass.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle waiting) const noexcept;
  void await_resume() const noexcept {}
};

// Resumes after this frame has been drawn, before destroyed objects go away.
struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle waiting) const noexcept;
  void await_resume() const noexcept {}
};

// Resumes in the first routine pass in which ready() answers true. The test is kept inside the
// awaiting coroutine's frame, so waiting allocates nothing.
template <class Ready>
struct WaitUntil {
  Ready ready;
  bool await_ready() const { return ready(); }
  void await_suspend(Routine::Handle waiting) const noexcept { SuspendOnCondition(waiting, &WaitUntil::Test, this); }
  void await_resume() const noexcept {}

  static bool Test(const void* self) { return static_cast<const WaitUntil*>(self)->ready(); }
  static void SuspendOnCondition(Routine::Handle waiting, bool (*test)(const void*), const void* context);
};
template <class Ready>
WaitUntil(Ready) -> WaitUntil<Ready>;

void SuspendRoutineOnCondition(Routine::Handle waiting, bool (*test)(const void*), const void* context);

template <class Ready>
void WaitUntil<Ready>::SuspendOnCondition(Routine::Handle waiting, bool (*test)(const void*), const void* context) {
  SuspendRoutineOnCondition(waiting, test, context);
}

}  // namespace jg
