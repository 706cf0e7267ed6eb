#pragma once
// A headless engine with a PhysicsWorld, and a component that writes down the trigger entries its
// object hears.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/polygon_collider.h"
#include "platform/physics/rigid_body.h"
#include "tests/support/engine_fixture.h"

namespace jg::testing {

// "<receiving object> <- <other collider's object>", in the order heard.
using EntryJournal = std::vector<std::string>;

class EntryListener : public Component {
 public:
  explicit EntryListener(EntryJournal& journal) : journal_(journal) {}
  void OnTriggerEntered(Collider& other) override {
    journal_.push_back(Object().Name() + " <- " + other.Object().Name());
    if (onEntry) {
      onEntry(other);
    }
  }
  std::function<void(Collider&)> onEntry;

 private:
  EntryJournal& journal_;
};

// One trigger entry as both sides hear it. Which side is told first follows Box2D's fixture order, so
// the pair is compared sorted.
inline EntryJournal Met(const std::string& a, const std::string& b) {
  EntryJournal both{a + " <- " + b, b + " <- " + a};
  std::sort(both.begin(), both.end());
  return both;
}

inline EntryJournal Then(std::initializer_list<EntryJournal> entries) {
  EntryJournal all;
  for (const EntryJournal& entry : entries) {
    all.insert(all.end(), entry.begin(), entry.end());
  }
  return all;
}

// The journal outlives the engine, whose teardown runs component hooks.
struct EntryJournalHolder {
  EntryJournal entries;
};

class PhysicsTest : public EntryJournalHolder, public EngineTest {
 protected:
  static constexpr float kStep = 0.02f;

  // The journal with each entry's two notifications sorted, to compare against Met(...).
  EntryJournal Heard() const {
    EntryJournal sorted = entries;
    for (std::size_t i = 0; i + 1 < sorted.size(); i += 2) {
      if (sorted[i + 1] < sorted[i]) {
        std::swap(sorted[i], sorted[i + 1]);
      }
    }
    return sorted;
  }

  void Step(int count = 1) {
    for (int i = 0; i < count; ++i) {
      engine.RunFrame(kStep);
    }
  }

  // A static trigger box with a listener, the way rewards are set up.
  SceneObject& AddStaticTrigger(const std::string& name, Vector2 position, float size = 1.0f) {
    SceneObject& object = engine.CreateObject(name);
    object.SetPosition(Vector3(position));
    object.AddComponent<PolygonCollider>().SetBox(size, size);
    object.AddComponent<EntryListener>(entries);
    return object;
  }

  // The player's layout: the body on the parent, the trigger on its first child.
  struct Player {
    SceneObject& root;
    SceneObject& trigger;
    RigidBody& body;
  };
  Player AddPlayer(Vector2 position, Vector2 velocity = {}) {
    SceneObject& root = engine.CreateObject("player");
    root.SetPosition(Vector3(position));
    RigidBody& body = root.AddComponent<RigidBody>();
    body.SetGravityScale(0.0f);
    body.SetNeverSleep(true);
    body.SetVelocity(velocity);
    SceneObject& trigger = root.CreateChild("player trigger");
    trigger.AddComponent<PolygonCollider>().SetBox(1.0f, 1.0f);
    trigger.AddComponent<EntryListener>(entries);
    return {root, trigger, body};
  }

  PhysicsWorld& world = engine.AddSystem<PhysicsWorld>();
};

}  // namespace jg::testing
