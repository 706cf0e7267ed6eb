#pragma once
// PhysicsSimulation: the Box2D side of PhysicsWorld. It owns the b2World and one record per body and
// per collider; components hold only SlotIds into it, and Box2D fixtures carry their collider's
// SlotId as user data, so nothing Box2D hands back can point at a component that is gone.
//
// Game code never runs while Box2D is stepping: contacts are queued and told afterwards. Bodies and
// fixtures are created and destroyed outside the step, at once when a component asks (SetEnabled
// from a trigger handler included), or at the start of the next step for colliders, whose body may
// still be settling (a RigidBody enabled after its colliders, or one just removed).

#include <box2d/box2d.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/vector.h"
#include "platform/physics/body_settings.h"
#include "platform/physics/box2d_owned.h"
#include "platform/physics/contact_recorder.h"
#include "platform/physics/slot_map.h"
#include "platform/physics/transform_watch.h"

namespace jg {

class Collider;
class RigidBody;
class SceneObject;

class PhysicsSimulation final : private MoveListener {
 public:
  static constexpr int kVelocityIterations = 8;
  static constexpr int kPositionIterations = 3;

  explicit PhysicsSimulation(Vector2 gravity);
  PhysicsSimulation(const PhysicsSimulation&) = delete;
  PhysicsSimulation& operator=(const PhysicsSimulation&) = delete;
  ~PhysicsSimulation();

  void Step(float seconds);

  Vector2 Gravity() const;
  void SetGravity(Vector2 gravity);
  std::size_t BodyCount() const { return static_cast<std::size_t>(world_->GetBodyCount()); }
  std::size_t FixtureCount() const;

  // Bodies of RigidBody components. A new body takes over the colliders below it.
  SlotId AddBody(RigidBody& owner);
  void RemoveBody(SlotId body);
  void Configure(SlotId body, const BodySettings& settings);
  Vector2 Velocity(SlotId body) const;
  void SetVelocity(SlotId body, Vector2 velocity);
  float AngularVelocity(SlotId body) const;  // degrees per second
  void SetAngularVelocity(SlotId body, float degreesPerSecond);

  // Colliders. A new or changed collider takes its place at the start of the next step; a removed
  // one leaves at once.
  SlotId AddCollider(Collider& collider);
  void RemoveCollider(SlotId collider);
  void RefreshCollider(SlotId collider);

 private:
  struct BodyRecord {
    Ref<RigidBody> owner;
    SlotId watch;
    float mass = 1.0f;
    std::vector<SlotId> colliders;  // homed here; one scaled down to nothing has no fixture
    OwnedBody body;
  };

  struct ColliderRecord {
    Ref<Collider> collider;
    SlotId watch;
    SlotId body;  // the RigidBody's record, or none for a static collider
    bool pending = false;
    bool rehome = true;    // its body may have changed: look for it again when it settles
    OwnedBody staticBody;  // the hidden body of a collider without a RigidBody
    OwnedFixture fixture;  // after staticBody: released first
  };

  // Watches. Each watched object names its first watch; a step compares only watches it told of.
  SlotId AddWatch(const SceneObject& object, WatchOwner ownerKind, SlotId owner);
  void RemoveWatch(SlotId id);
  void ObjectMoved(std::uint64_t firstWatch) override;

  // Step phases.
  void FollowMovedTransforms();
  void SettlePendingColliders();
  void WriteBackMovedBodies();
  void DeliverTriggerEntries();

  // Bodies.
  void Teleport(BodyRecord& record);
  void ApplyMass(BodyRecord& record);
  void ClaimCollidersBelow(SceneObject& object);

  // Colliders.
  // `rehome` false: only moved or rescaled, it stays on the body it has.
  void MarkPending(SlotId collider, bool rehome = true);
  void Settle(SlotId id, ColliderRecord& record);
  void Attach(SlotId id, ColliderRecord& record, SlotId body);
  void Detach(SlotId id, ColliderRecord& record);
  void Reshape(SlotId id, ColliderRecord& record);
  std::optional<b2PolygonShape> ShapeOf(const Collider& collider, const SceneObject& frame) const;
  const SceneObject& FrameOf(const ColliderRecord& record) const;
  void WatchFrom(ColliderRecord& record, const SceneObject* stopAt);
  Collider* ReportingCollider(SlotId id) const;

  // Declared first, released last: Box2D calls the listener while fixtures are destroyed.
  ContactRecorder contacts_;
  std::unique_ptr<b2World> world_;
  SlotMap<TransformWatch> watches_;
  SlotMap<BodyRecord> bodies_;
  SlotMap<ColliderRecord> colliders_;  // after bodies_: fixtures go before the bodies they sit on

  // Reused every step.
  std::vector<SlotId> noticed_;  // watches whose object was told of a move since the last step
  std::vector<SlotId> pending_;
  // Reused for each collider outline mapped into its body's frame.
  std::vector<SlotId> settling_;
  struct MovedOwner {
    WatchOwner kind;
    SlotId id;
    bool reparented;
  };
  std::vector<MovedOwner> moved_;
  std::vector<SlotId> written_;
  std::vector<ContactEntry> delivering_;
  // Storage of records that went, for the next ones to come: objects seen again and again (sky
  // decorations switching their body on and off) allocate nothing.
  std::vector<TransformWatch::Chain> spareChains_;
  std::vector<std::vector<SlotId>> spareColliderLists_;
};

}  // namespace jg
