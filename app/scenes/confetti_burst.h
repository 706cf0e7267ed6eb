#pragma once
// ConfettiBurst: throws a handful of confetti each time its object is switched on (the payout panel
// switches it on as it opens) and clears it when switched off.

#include "platform/core/component.h"
#include "platform/render/particle_system.h"

namespace jg {

class ConfettiBurst : public Component {
 public:
  static constexpr int kPieces = 160;

  void OnEnabled() override {
    if (ParticleSystem* particles = Object().GetComponentInChildren<ParticleSystem>()) {
      particles->Stop();
      particles->Burst(kPieces);
    }
  }
  void OnDisabled() override {
    if (ParticleSystem* particles = Object().GetComponentInChildren<ParticleSystem>(true)) {
      particles->Stop();
    }
  }
};

}  // namespace jg
