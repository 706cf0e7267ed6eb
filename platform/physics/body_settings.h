#pragma once
// The properties a RigidBody keeps while it has no Box2D body, so that a re-activated object gets the
// same body back.

namespace jg {

enum class BodyType {
  Dynamic,    // moved by gravity, velocity and contacts
  Kinematic,  // moved by its velocity only
  Static,     // does not move by itself
};

struct BodySettings {
  BodyType type = BodyType::Dynamic;
  float gravityScale = 1.0f;
  float linearDrag = 0.0f;  // Box2D linear damping, per second
  float mass = 1.0f;        // kilograms
  bool freezeRotation = false;
  bool neverSleep = false;
  bool simulated = true;
};

}  // namespace jg
