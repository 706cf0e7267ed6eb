#pragma once
// The one guard around game code: hooks, system ticks, multicast handlers, delayed calls, routine
// resumes, clicks, service and SDK callbacks. Whatever game code throws is logged as an exception
// entry and play goes on; nothing escapes into the frame loop. The guard also counts how deep game
// code runs on this thread, so the engine can tell that a scene load asked for now must wait.

#include <exception>
#include <utility>

#include "platform/core/log.h"
#include "platform/core/scoped_count.h"
#include "platform/core/setup_error.h"

namespace jg {

enum class GuardOutcome {
  Ran,          // returned normally
  Threw,        // threw; logged
  SetupFailed,  // threw a SetupError; logged, and the caller leaves the component inert
};

// How many guarded calls of game code are in progress on this thread.
inline thread_local int gameCodeDepth = 0;

inline bool InGameCode() { return gameCodeDepth > 0; }

// The guard without the count, for a caller that already holds one around a whole run of calls (a
// hook pass): raising and lowering the count around each of ten thousand calls would chain every
// call to the one before it through memory.
template <class Call>
GuardOutcome GuardCountedGameCode(Call&& call) noexcept {
  try {
    std::forward<Call>(call)();
    return GuardOutcome::Ran;
  } catch (const SetupError& error) {
    Log::Exception(error.what());
    return GuardOutcome::SetupFailed;
  } catch (const std::exception& error) {
    Log::Exception(error.what());
  } catch (...) {
    Log::Exception("Unknown exception");
  }
  return GuardOutcome::Threw;
}

template <class Call>
GuardOutcome GuardGameCode(Call&& call) noexcept {
  const ScopedCount running(gameCodeDepth);
  return GuardCountedGameCode(std::forward<Call>(call));
}

}  // namespace jg
