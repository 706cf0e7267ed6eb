#pragma once
// An engine system plugs one kind (input, physics, animation, rendering) into the frame.

namespace jg {

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void PollInput() {}                   // frame step 1
  virtual void PhysicsStep(float /*step*/) {}   // step 3, once per fixed step, after the physics-step hooks
  virtual void Animate(float /*deltaTime*/) {}  // step 6
  virtual void Present() {}                     // step 8: visibility and drawing
  virtual void BeforeSceneUnload() {}           // a scene load is about to tear the old scene down
};

}  // namespace jg
