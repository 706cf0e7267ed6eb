/*
 * Records Box2D contact starts as pairs of collider ids, unpacked from each fixture's user data.
 */
#include "platform/physics/contact_recorder.h"

#include <utility>

namespace jg {
namespace {

SlotId ColliderOf(b2Fixture& fixture) { return SlotId::FromPacked(fixture.GetUserData().pointer); }

}  // namespace

void ContactRecorder::BeginContact(b2Contact* contact) {
  b2Fixture& a = *contact->GetFixtureA();
  b2Fixture& b = *contact->GetFixtureB();
  if (a.IsSensor() || b.IsSensor()) {
    entries_.push_back({ColliderOf(a), ColliderOf(b)});
  }
}

std::vector<ContactEntry> ContactRecorder::Take(std::vector<ContactEntry> spare) {
  // Clearing keeps the capacity, so the swap leaves entries_ empty but with spare's memory.
  spare.clear();
  std::swap(spare, entries_);
  return spare;
}

}  // namespace jg
