#pragma once
// ConfettiBurst: throws a handful of confetti each time its object is switched on (the payout panel
// switches it on as it opens) and clears it when switched off. The burst waits for the next frame:
// the emitter below is switched on after this component and would start out empty again.

#include "platform/core/component.h"
#include "platform/render/particle_system.h"

namespace jg {

class ConfettiBurst : public Component {
 public:
  static constexpr int kPieces = 160;

  void OnEnabled() override { _burstDue = true; }
  void OnFrame() override {
    if (!_burstDue) {
      return;
    }
    _burstDue = false;
    if (ParticleSystem* particles = Object().GetComponentInChildren<ParticleSystem>()) {
      particles->Stop();
      particles->Burst(kPieces);
    }
  }
  void OnDisabled() override {
    _burstDue = false;
    if (ParticleSystem* particles = Object().GetComponentInChildren<ParticleSystem>(true)) {
      particles->Stop();
    }
  }

 private:
  bool _burstDue = false;
};

}  // namespace jg
