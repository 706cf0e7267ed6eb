#include "platform/physics/physics_simulation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <exception>
#include <string>
#include <utility>

#include "platform/core/angle.h"
#include "platform/core/game_code_guard.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/polygon_outline.h"
#include "platform/physics/rigid_body.h"

namespace jg {
namespace {

static_assert(sizeof(std::uintptr_t) >= sizeof(std::uint64_t), "fixture user data must hold a packed SlotId");
static_assert(PolygonOutline::kMaxPoints == b2_maxPolygonVertices);

// Inertia of a body with no collider to spread its mass over: a 1 m disc, I = m r^2 / 2.
constexpr float kBareInertiaPerKilogram = 0.125f;
// Outline changes smaller than this are rounding noise from re-deriving it, not worth a fixture update.
constexpr float kReshapeTolerance = 1e-5f;

float Radians(float degrees) { return DegreesToRadians(degrees); }
float Degrees(float radians) { return RadiansToDegrees(radians); }
b2Vec2 ToBox2d(Vector2 v) { return {v.x, v.y}; }
Vector2 FromBox2d(b2Vec2 v) { return {v.x, v.y}; }

b2BodyType ToBox2d(BodyType type) {
  switch (type) {
    case BodyType::Dynamic: return b2_dynamicBody;
    case BodyType::Kinematic: return b2_kinematicBody;
    case BodyType::Static: return b2_staticBody;
  }
  return b2_dynamicBody;
}

void MatchTransform(b2Body& body, const SceneObject& object) {
  const Vector3 position = object.Position();
  body.SetTransform({position.x, position.y}, Radians(object.Rotation()));
}

bool SameOutline(const b2PolygonShape& a, const b2PolygonShape& b) {
  if (a.m_count != b.m_count) {
    return false;
  }
  for (int i = 0; i < a.m_count; ++i) {
    const b2Vec2 gap = a.m_vertices[i] - b.m_vertices[i];
    if (std::fabs(gap.x) > kReshapeTolerance || std::fabs(gap.y) > kReshapeTolerance) {
      return false;
    }
  }
  return true;
}

// Box2D leaves a sleeping body asleep when a static fixture appears on it, so it would never hear of
// the overlap; wake whatever is around.
class WakeOverlappingBodies final : public b2QueryCallback {
 public:
  bool ReportFixture(b2Fixture* fixture) override {
    b2Body* body = fixture->GetBody();
    if (body->GetType() != b2_staticBody) {
      body->SetAwake(true);
    }
    return true;
  }
};

void WakeBodiesAround(b2Body& body) {
  WakeOverlappingBodies wake;
  for (const b2Fixture* fixture = body.GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext()) {
    b2AABB box;
    fixture->GetShape()->ComputeAABB(&box, body.GetTransform(), 0);
    body.GetWorld()->QueryAABB(&wake, box);
  }
}

// Every live component on the receiver's object hears that `other` came in. Handlers may disable,
// destroy or even unload anything, so both sides are checked again before each call.
void TellObject(const Ref<Collider>& receiver, const Ref<Collider>& other) {
  if (!receiver || !other) {
    return;
  }
  const Ref<SceneObject> object(receiver->Object());
  const std::size_t count = object->ComponentCount();
  for (std::size_t i = 0; i < count; ++i) {
    if (!object || !other || i >= object->ComponentCount()) {
      return;
    }
    Component& component = object->ComponentAt(i);
    if (component.ReceivesHooks()) {  // an object marked for destruction hears no more entries
      GuardGameCode([&] { component.OnTriggerEntered(*other); });
    }
  }
}

}  // namespace

PhysicsSimulation::PhysicsSimulation(Vector2 gravity) : world_(std::make_unique<b2World>(ToBox2d(gravity))) {
  world_->SetContactListener(&contacts_);
  // Nothing here applies a force or a torque (gravity is Box2D's own, motion is set as velocities), so
  // the forces Box2D accumulates stay zero; clearing them after each step would only walk every body,
  // the hidden resting bodies of the static colliders included.
  world_->SetAutoClearForces(false);
  delivering_.reserve(ContactRecorder::kReservedEntries);
}

PhysicsSimulation::~PhysicsSimulation() {
  // The watched objects outlive their watches; they must not call into a simulation that is gone.
  for (const TransformWatch& watch : watches_.Values()) {
    watch.Object().SetMoveListener(nullptr, 0);
  }
}

void PhysicsSimulation::Step(float seconds) {
  FollowMovedTransforms();
  SettlePendingColliders();
  world_->Step(seconds, kVelocityIterations, kPositionIterations);
  WriteBackMovedBodies();
  DeliverTriggerEntries();
}

Vector2 PhysicsSimulation::Gravity() const { return FromBox2d(world_->GetGravity()); }

void PhysicsSimulation::SetGravity(Vector2 gravity) { world_->SetGravity(ToBox2d(gravity)); }

std::size_t PhysicsSimulation::FixtureCount() const {
  std::size_t count = 0;
  for (const b2Body* body = world_->GetBodyList(); body != nullptr; body = body->GetNext()) {
    for (const b2Fixture* fixture = body->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext()) {
      ++count;
    }
  }
  return count;
}

// ------------------------------------------------------------------------------------------------ watches

SlotId PhysicsSimulation::AddWatch(const SceneObject& object, WatchOwner ownerKind, SlotId owner) {
  TransformWatch watch(object, ownerKind, owner);
  if (!spareChains_.empty()) {
    watch.GiveChainStorage(std::move(spareChains_.back()));
    spareChains_.pop_back();
  }
  if (object.GetMoveListener() == this) {
    watch.SetNextOnObject(SlotId::FromPacked(object.MoveKey()));
  }
  watch.Record();
  const SlotId id = watches_.Insert(std::move(watch));
  object.SetMoveListener(this, id.Packed());
  return id;
}

void PhysicsSimulation::RemoveWatch(SlotId id) {
  TransformWatch* watch = watches_.Find(id);
  if (watch == nullptr) {
    return;
  }
  if (TransformWatch::Chain storage = watch->TakeChainStorage(); storage.capacity() > 0) {
    spareChains_.push_back(std::move(storage));
  }
  const SceneObject& object = watch->Object();
  const SlotId next = watch->NextOnObject();
  if (SlotId::FromPacked(object.MoveKey()) == id) {
    object.SetMoveListener(next.Valid() ? this : nullptr, next.Valid() ? next.Packed() : 0);
  } else {
    for (SlotId link = SlotId::FromPacked(object.MoveKey()); link.Valid();) {
      TransformWatch& before = *watches_.Find(link);
      if (before.NextOnObject() == id) {
        before.SetNextOnObject(next);
        break;
      }
      link = before.NextOnObject();
    }
  }
  watches_.Erase(id);
}

void PhysicsSimulation::ObjectMoved(std::uint64_t firstWatch) {
  for (SlotId id = SlotId::FromPacked(firstWatch); id.Valid();) {
    TransformWatch& watch = *watches_.Find(id);
    if (!watch.Noticed()) {
      watch.SetNoticed(true);
      noticed_.push_back(id);
    }
    id = watch.NextOnObject();
  }
}

// ---------------------------------------------------------------------------------------- step phases

void PhysicsSimulation::FollowMovedTransforms() {
  // Compared in the order the watches are stored, as a pass over all of them would: the order
  // bodies are moved in decides the order Box2D finds their contacts.
  std::sort(noticed_.begin(), noticed_.end(),
            [this](SlotId a, SlotId b) { return watches_.DenseIndex(a) < watches_.DenseIndex(b); });
  moved_.clear();
  for (const SlotId id : noticed_) {
    TransformWatch* watch = watches_.Find(id);
    if (watch == nullptr) {
      continue;  // taken back since it was told
    }
    watch->SetNoticed(false);
    if (watch->Changed()) {
      moved_.push_back({watch->OwnerKind(), watch->Owner(), watch->HierarchyChanged()});
    }
  }
  noticed_.clear();
  for (const MovedOwner& moved : moved_) {
    if (moved.kind == WatchOwner::Collider) {
      MarkPending(moved.id, moved.reparented);
    } else if (BodyRecord* record = bodies_.Find(moved.id)) {
      Teleport(*record);
    }
  }
}

void PhysicsSimulation::SettlePendingColliders() {
  settling_.clear();
  std::swap(settling_, pending_);
  for (const SlotId id : settling_) {
    if (ColliderRecord* record = colliders_.Find(id)) {
      record->pending = false;
      Settle(id, *record);
    }
  }
}

void PhysicsSimulation::WriteBackMovedBodies() {
  written_.clear();
  for (BodyRecord& record : bodies_.Values()) {
    const b2Body& body = *record.body;
    RigidBody* owner = record.owner.Get();
    if (body.GetType() == b2_staticBody || !body.IsEnabled() || owner == nullptr) {
      continue;
    }
    SceneObject& object = owner->Object();
    const b2Vec2 position = body.GetPosition();
    object.SetPositionAndRotation({position.x, position.y, object.Position().z}, Degrees(body.GetAngle()));
    written_.push_back(record.watch);
  }
  // Only once every body is written: a body under another body's object sees its parent's move too.
  for (const SlotId watch : written_) {
    if (TransformWatch* found = watches_.Find(watch)) {
      found->Record();
    }
  }
}

void PhysicsSimulation::DeliverTriggerEntries() {
  // A local batch: a handler may even step physics again without disturbing this walk.
  std::vector<ContactEntry> batch = contacts_.Take(std::move(delivering_));
  for (const ContactEntry& entry : batch) {
    const Ref<Collider> a(ReportingCollider(entry.colliderA));
    const Ref<Collider> b(ReportingCollider(entry.colliderB));
    if (a && b) {
      TellObject(a, b);
      TellObject(b, a);
    }
  }
  delivering_ = std::move(batch);
}

// ------------------------------------------------------------------------------------------------ bodies

SlotId PhysicsSimulation::AddBody(RigidBody& owner) {
  const BodySettings& settings = owner.settings_;
  const SceneObject& object = owner.Object();
  const Vector3 position = object.Position();
  const bool moves = settings.type != BodyType::Static;

  b2BodyDef definition;
  definition.type = ToBox2d(settings.type);
  definition.position = {position.x, position.y};
  definition.angle = Radians(object.Rotation());
  definition.linearVelocity = moves ? ToBox2d(owner.velocity_) : b2Vec2_zero;
  definition.angularVelocity = moves && !settings.freezeRotation ? Radians(owner.angularVelocity_) : 0.0f;
  definition.linearDamping = settings.linearDrag;
  definition.gravityScale = settings.gravityScale;
  definition.fixedRotation = settings.freezeRotation;
  definition.allowSleep = !settings.neverSleep;
  definition.enabled = settings.simulated;

  BodyRecord fresh;
  if (!spareColliderLists_.empty()) {
    fresh.colliders = std::move(spareColliderLists_.back());
    spareColliderLists_.pop_back();
  }
  fresh.owner = Ref<RigidBody>(owner);
  fresh.mass = settings.mass;
  fresh.body = OwnedBody(world_->CreateBody(&definition));
  const SlotId id = bodies_.Insert(std::move(fresh));

  BodyRecord& record = *bodies_.Find(id);
  record.watch = AddWatch(object, WatchOwner::Body, id);
  ApplyMass(record);
  ClaimCollidersBelow(owner.Object());
  return id;
}

void PhysicsSimulation::RemoveBody(SlotId id) {
  BodyRecord* record = bodies_.Find(id);
  if (record == nullptr) {
    return;
  }
  // Fixtures first, while their body still exists; the colliders find a new home next step.
  for (const SlotId colliderId : record->colliders) {
    if (ColliderRecord* collider = colliders_.Find(colliderId)) {
      collider->fixture.reset();
      collider->body = {};
      MarkPending(colliderId);
    }
  }
  RemoveWatch(record->watch);
  if (record->colliders.capacity() > 0) {
    record->colliders.clear();
    spareColliderLists_.push_back(std::move(record->colliders));
  }
  bodies_.Erase(id);
}

void PhysicsSimulation::Configure(SlotId id, const BodySettings& settings) {
  BodyRecord* record = bodies_.Find(id);
  if (record == nullptr) {
    return;
  }
  b2Body& body = *record->body;
  body.SetType(ToBox2d(settings.type));
  body.SetGravityScale(settings.gravityScale);
  body.SetLinearDamping(settings.linearDrag);
  body.SetFixedRotation(settings.freezeRotation);
  body.SetSleepingAllowed(!settings.neverSleep);
  body.SetEnabled(settings.simulated);
  // Changing the type or the rotation lock makes Box2D recompute the mass from densities; ours wins.
  record->mass = settings.mass;
  ApplyMass(*record);
}

Vector2 PhysicsSimulation::Velocity(SlotId id) const {
  const BodyRecord* record = bodies_.Find(id);
  return record != nullptr ? FromBox2d(record->body->GetLinearVelocity()) : Vector2{};
}

void PhysicsSimulation::SetVelocity(SlotId id, Vector2 velocity) {
  if (BodyRecord* record = bodies_.Find(id)) {
    record->body->SetLinearVelocity(ToBox2d(velocity));
  }
}

float PhysicsSimulation::AngularVelocity(SlotId id) const {
  const BodyRecord* record = bodies_.Find(id);
  return record != nullptr ? Degrees(record->body->GetAngularVelocity()) : 0.0f;
}

void PhysicsSimulation::SetAngularVelocity(SlotId id, float degreesPerSecond) {
  // Box2D would still turn a fixed-rotation body by a velocity set on it.
  BodyRecord* record = bodies_.Find(id);
  if (record != nullptr && !record->body->IsFixedRotation()) {
    record->body->SetAngularVelocity(Radians(degreesPerSecond));
  }
}

void PhysicsSimulation::Teleport(BodyRecord& record) {
  const RigidBody* owner = record.owner.Get();
  if (owner == nullptr) {
    return;
  }
  b2Body& body = *record.body;
  MatchTransform(body, owner->Object());
  if (body.GetType() == b2_staticBody) {
    WakeBodiesAround(body);
  } else {
    body.SetAwake(true);
  }
  // The object's scale may have changed with it.
  for (const SlotId collider : record.colliders) {
    MarkPending(collider, false);
  }
  watches_.Find(record.watch)->Record();
}

// Box2D would derive the mass from fixture densities, and a trigger has none: a dynamic body whose
// only fixture is a sensor would have no mass and ignore gravity. Its mass is set here instead.
void PhysicsSimulation::ApplyMass(BodyRecord& record) {
  b2Body& body = *record.body;
  if (body.GetType() != b2_dynamicBody) {
    return;
  }
  float area = 0.0f;
  float polarMoment = 0.0f;  // of the fixtures' area about the body origin
  for (const b2Fixture* fixture = body.GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext()) {
    b2MassData unitDensity;
    fixture->GetShape()->ComputeMass(&unitDensity, 1.0f);
    area += unitDensity.mass;
    polarMoment += unitDensity.I;
  }
  b2MassData mass;
  mass.mass = record.mass;
  mass.center = b2Vec2_zero;
  mass.I = area > 0.0f ? record.mass * polarMoment / area : record.mass * kBareInertiaPerKilogram;
  body.SetMassData(&mass);
}

void PhysicsSimulation::ClaimCollidersBelow(SceneObject& object) {
  if (!object.ActiveInHierarchy()) {
    return;
  }
  object.ForEachComponent<Collider>([this](const Collider& collider) {
    if (collider.id_.Valid()) {
      MarkPending(collider.id_);
    }
  });
  for (std::size_t i = 0; i < object.ChildCount(); ++i) {
    ClaimCollidersBelow(object.Child(i));
  }
}

// --------------------------------------------------------------------------------------------- colliders

SlotId PhysicsSimulation::AddCollider(Collider& collider) {
  ColliderRecord fresh;
  fresh.collider = Ref<Collider>(collider);
  const SlotId id = colliders_.Insert(std::move(fresh));

  ColliderRecord& record = *colliders_.Find(id);
  record.watch = AddWatch(collider.Object(), WatchOwner::Collider, id);
  MarkPending(id);
  return id;
}

void PhysicsSimulation::RemoveCollider(SlotId id) {
  ColliderRecord* record = colliders_.Find(id);
  if (record == nullptr) {
    return;
  }
  Detach(id, *record);
  RemoveWatch(record->watch);
  colliders_.Erase(id);
}

void PhysicsSimulation::RefreshCollider(SlotId id) { MarkPending(id); }

void PhysicsSimulation::MarkPending(SlotId id, bool rehome) {
  ColliderRecord* record = colliders_.Find(id);
  if (record == nullptr) {
    return;
  }
  record->rehome = record->rehome || rehome;
  if (!record->pending) {
    record->pending = true;
    pending_.push_back(id);
  }
}

void PhysicsSimulation::Settle(SlotId id, ColliderRecord& record) {
  const Collider* collider = record.collider.Get();
  if (collider == nullptr) {
    return;
  }
  if (!record.rehome && record.fixture) {
    // Only moved: same body, so no search up the tree; the fixture follows in place.
    Reshape(id, record);
    watches_.Find(record.watch)->Record();
    return;
  }
  record.rehome = false;
  const RigidBody* rigidBody = collider->AttachedRigidBody();
  const SlotId home = rigidBody != nullptr ? rigidBody->body_ : SlotId{};
  if (record.fixture && record.body == home) {
    Reshape(id, record);
  } else {
    Detach(id, record);
    Attach(id, record, home);
  }
  WatchFrom(record, rigidBody != nullptr ? &rigidBody->Object() : nullptr);
}

void PhysicsSimulation::Attach(SlotId id, ColliderRecord& record, SlotId home) {
  const Collider& collider = *record.collider;
  BodyRecord* body = bodies_.Find(home);
  if (body != nullptr) {
    record.body = home;
    body->colliders.push_back(id);
  }
  const SceneObject& frame = FrameOf(record);
  const std::optional<b2PolygonShape> shape = ShapeOf(collider, frame);
  if (!shape) {
    return;  // scaled down to nothing: it touches nothing until it grows again
  }

  b2Body* carrier = nullptr;
  if (body != nullptr) {
    carrier = body->body.get();
  } else {
    b2BodyDef definition;
    definition.type = b2_staticBody;
    const Vector3 position = frame.Position();
    definition.position = {position.x, position.y};
    definition.angle = Radians(frame.Rotation());
    record.staticBody = OwnedBody(world_->CreateBody(&definition));
    carrier = record.staticBody.get();
  }

  b2FixtureDef fixture;
  fixture.shape = &*shape;
  fixture.isSensor = collider.IsTrigger();
  fixture.density = 0.0f;  // masses are set per body, see ApplyMass
  fixture.userData.pointer = static_cast<std::uintptr_t>(id.Packed());
  record.fixture = OwnedFixture(carrier->CreateFixture(&fixture));

  if (body != nullptr) {
    ApplyMass(*body);
    carrier->SetAwake(true);
  } else {
    WakeBodiesAround(*carrier);
  }
}

void PhysicsSimulation::Detach(SlotId id, ColliderRecord& record) {
  record.fixture.reset();
  record.staticBody.reset();
  if (BodyRecord* body = bodies_.Find(record.body)) {
    std::erase(body->colliders, id);
    ApplyMass(*body);
  }
  record.body = {};
}

// Same home, new geometry or a moved static collider: the fixture is updated in place, so contacts
// that are going on stay going on instead of being reported again.
void PhysicsSimulation::Reshape(SlotId id, ColliderRecord& record) {
  const Collider& collider = *record.collider;
  const std::optional<b2PolygonShape> shape = ShapeOf(collider, FrameOf(record));
  if (!shape) {
    Detach(id, record);
    return;
  }
  b2Fixture& fixture = *record.fixture;
  auto& current = static_cast<b2PolygonShape&>(*fixture.GetShape());
  const bool reshaped = !SameOutline(current, *shape);
  if (reshaped) {
    current = *shape;
  }
  fixture.SetSensor(collider.IsTrigger());

  b2Body& carrier = *fixture.GetBody();
  if (record.staticBody) {
    MatchTransform(carrier, collider.Object());
    WakeBodiesAround(carrier);
  } else if (reshaped) {
    carrier.SetTransform(carrier.GetPosition(), carrier.GetAngle());  // refits the broad-phase box
    carrier.SetAwake(true);
    if (BodyRecord* body = bodies_.Find(record.body)) {
      ApplyMass(*body);
    }
  }
}

std::optional<b2PolygonShape> PhysicsSimulation::ShapeOf(const Collider& collider, const SceneObject& frame) const {
  OutlinePoints mapped;
  PolygonOutline::MapIntoFrame(collider.Object(), collider.Outline(), frame, mapped);
  const std::span<const Vector2> points = mapped.View();
  if (mapped.overflowed || PolygonOutline::Check(points) != OutlineProblem::None) {
    return std::nullopt;
  }
  std::array<b2Vec2, b2_maxPolygonVertices> vertices;
  for (std::size_t i = 0; i < points.size(); ++i) {
    vertices[i] = ToBox2d(points[i]);
  }
  b2PolygonShape shape;
  shape.Set(vertices.data(), static_cast<int32>(points.size()));
  return shape;
}

const SceneObject& PhysicsSimulation::FrameOf(const ColliderRecord& record) const {
  if (const BodyRecord* body = bodies_.Find(record.body); body != nullptr && body->owner) {
    return body->owner->Object();
  }
  return record.collider->Object();
}

void PhysicsSimulation::WatchFrom(ColliderRecord& record, const SceneObject* stopAt) {
  TransformWatch& watch = *watches_.Find(record.watch);
  watch.Retarget(record.collider->Object(), stopAt);
  watch.Record();
}

Collider* PhysicsSimulation::ReportingCollider(SlotId id) const {
  const ColliderRecord* record = colliders_.Find(id);
  Collider* collider = record != nullptr ? record->collider.Get() : nullptr;
  return collider != nullptr && collider->IsActiveAndEnabled() && !collider->IsDestroying() ? collider : nullptr;
}

}  // namespace jg
