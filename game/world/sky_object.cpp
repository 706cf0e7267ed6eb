#include "game/world/sky_object.h"

#include "game/flow/utils.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/physics/polygon_collider.h"
#include "platform/physics/rigid_body.h"

namespace jg {

Vector2 SkyObject::DriftVelocity(float direction, int speed) {
  const auto pace = static_cast<float>(speed);
  return direction >= 0.0f ? Vector2{-pace, 0.0f} : Vector2{pace, 0.0f};
}

void SkyObject::OnFirstFrame() { _stageLimits = Utils::StageWorldDimensions(); }

void SkyObject::OnBecameVisible() {
  const float direction = Random::Range(-1.0f, 1.0f);
  const int speed = Random::Range(kMinSpeed, kSpeedEnd);
  RigidBody& body = Object().AddComponent<RigidBody>();
  PolygonCollider& collider = Object().AddComponent<PolygonCollider>();
  _rb = body;
  _pcollider = collider;
  collider.SetTrigger(true);
  body.SetGravityScale(0.0f);
  body.SetVelocity(DriftVelocity(direction, speed));
}

void SkyObject::OnPhysicsStep() {
  RigidBody* body = _rb.Get();
  if (body == nullptr) {
    return;
  }
  const float x = Object().Position().x;
  if (x >= _stageLimits.x || x <= -_stageLimits.x) {
    const Vector2 velocity = body->Velocity();
    body->SetVelocity({-velocity.x, -velocity.y});
  }
}

void SkyObject::OnBecameInvisible() {
  if (RigidBody* body = _rb.Get()) {
    GetEngine().Destroy(*body);
  }
  if (PolygonCollider* collider = _pcollider.Get()) {
    GetEngine().Destroy(*collider);
  }
  _rb.Reset();
  _pcollider.Reset();
}

}  // namespace jg
