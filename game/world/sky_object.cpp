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

void SkyObject::PrepareBody() {
  if (_keptBody && _keptCollider) {
    return;
  }
  _keptBody = Object().AddComponent<RigidBody>();
  _keptCollider = Object().AddComponent<PolygonCollider>();
  // The collider first, as when leaving view: it never joins the world as a static shape.
  _keptCollider->SetEnabled(false);
  _keptBody->SetEnabled(false);
}

void SkyObject::OnFirstFrame() { _stageLimits = Utils::StageWorldDimensions(); }

void SkyObject::OnBecameVisible() {
  const float direction = Random::Range(-1.0f, 1.0f);
  const int speed = Random::Range(kMinSpeed, kSpeedEnd);
  // Made on the first sighting, then only switched on and off: a decoration drifting in and out of
  // view would otherwise make and free two components every time.
  if (!_keptBody || !_keptCollider) {
    _keptBody = Object().AddComponent<RigidBody>();
    _keptCollider = Object().AddComponent<PolygonCollider>();
  } else {
    _keptBody->SetEnabled(true);
    _keptCollider->SetEnabled(true);
  }
  RigidBody& body = *_keptBody;
  PolygonCollider& collider = *_keptCollider;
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
  // Switched off, so out of physics until seen again: the collider first, so that it never joins the
  // world as a static shape for the moment the body is gone.
  if (PolygonCollider* collider = _pcollider.Get()) {
    collider->SetEnabled(false);
  }
  if (RigidBody* body = _rb.Get()) {
    body->SetEnabled(false);
  }
  _rb.Reset();
  _pcollider.Reset();
}

}  // namespace jg
