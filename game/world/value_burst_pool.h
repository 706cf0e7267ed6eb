#pragma once
// ValueBurstPool: the collected-value bursts, kept and reused. A burst shows for a few seconds after
// each pickup; making a fresh object tree every time (its animator, text and shadow) cost dozens of
// heap allocations per pickup, so spent bursts are switched off and woken again for the next one.
// Where a burst stands is the caller's business: the pool only hands one out and takes it back.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene.h"

namespace jg {

class ValueBurstPool final : public Component {
 public:
  // The pool of the running scene, made on first use.
  static ValueBurstPool& Of(Engine& engine);

  // A burst of the template at the position, active and playing its first state from the start,
  // handed back to the pool (switched off) `seconds` of game time later.
  SceneObject& Show(const Template& burst, Vector3 position, float seconds);

  // Makes bursts of the template ahead, switched off, until the pool holds `count` of them: a scene
  // built with them allocates nothing when rewards are eaten. More are still made when needed.
  void Reserve(const Template& burst, std::size_t count);

  void OnFirstFrame() override;
  void OnFrame() override;

  std::size_t Size() const { return bursts_.size(); }

 private:
  struct Kept {
    Ref<SceneObject> object;
    const Template* madeFrom;
    double freeAt;
    bool inUse;
  };

  Kept* FreeBurstOf(const Template& burst);
  static void Restart(SceneObject& burst);

  std::vector<Kept> bursts_;
};

}  // namespace jg
