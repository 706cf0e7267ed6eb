#pragma once
// ComponentLifecycle: where a component is in its life, as one phase plus the few facts that vary
// independently of it. The engine moves it from phase to phase in component_lifecycle.cpp, each
// transition in one place:
//
//   Attached --Create--> Created --Start--> Started
//      |                    |                  |
//      |                    +------------------+--TearDown--> TearingDown --> TornDown
//      +-------------------------------------------TearDown-------------------> TornDown
//
// Create runs OnCreate (at the object's first activation), Start runs OnFirstFrame (before the first
// frame hook), TearDown runs the OnDisabled still owed and OnDestroyed (OnDestroyed only after a
// Create) and ends the component's routines and delayed calls. Beside the phase: whether OnEnabled
// ran and its OnDisabled is owed (the two always come in pairs), whether the component is marked for
// destruction, whether it was destroyed on its own (lookups stop finding it), and whether a set-up
// error left it inert.

#include <cstdint>

namespace jg {

enum class LifecyclePhase : std::uint8_t {
  Attached,     // on its object; OnCreate waits for the object's first activation
  Created,      // OnCreate ran; its first-frame hook is still to come
  Started,      // its first frame is behind it: frame, late and physics hooks run
  TearingDown,  // its OnDisabled and OnDestroyed are running
  TornDown,     // OnDisabled and OnDestroyed are behind it; only its memory is left until it is freed
};

struct ComponentLifecycle {
  LifecyclePhase phase = LifecyclePhase::Attached;
  bool enabledNotified = false;   // OnEnabled ran and its OnDisabled is still owed
  bool dying = false;             // marked for destruction, on its own or with its object
  bool destroyRequested = false;  // destroyed on its own, not only with its object
  bool inert = false;             // stopped by a set-up error: no hooks but the teardown ones

  // OnCreate ran and teardown is not over.
  bool Created() const {
    return phase == LifecyclePhase::Created || phase == LifecyclePhase::Started || phase == LifecyclePhase::TearingDown;
  }
  bool Started() const { return phase == LifecyclePhase::Started; }
  bool TornDown() const { return phase == LifecyclePhase::TornDown; }
};

}  // namespace jg
