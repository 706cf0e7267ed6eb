#pragma once
// Collects the contacts Box2D starts during a step. Game code must not run inside Box2D's callbacks
// (the world is locked there), so the pairs wait here until the step is over.

#include <box2d/box2d.h>

#include <vector>

#include "platform/physics/slot_id.h"

namespace jg {

struct ContactEntry {
  SlotId colliderA;
  SlotId colliderB;
};

class ContactRecorder final : public b2ContactListener {
 public:
  // Room for the entries of a busy step, so that a step with more than any before grows nothing.
  static constexpr std::size_t kReservedEntries = 64;

  ContactRecorder() { entries_.reserve(kReservedEntries); }

  // Only contacts that involve a sensor are kept: solid contacts are collisions, not trigger entries.
  void BeginContact(b2Contact* contact) override;

  // Hands the pairs gathered so far to the caller and starts a new list, reusing `spare`'s memory.
  std::vector<ContactEntry> Take(std::vector<ContactEntry> spare);

 private:
  std::vector<ContactEntry> entries_;
};

}  // namespace jg
