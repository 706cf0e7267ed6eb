#include "game/world/value_burst_pool.h"

#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/frame_clock.h"

namespace jg {
namespace {

// The running scene's pool; reads empty once its scene is gone.
Ref<ValueBurstPool>& CurrentPool() {
  static Ref<ValueBurstPool> pool;
  return pool;
}

}  // namespace

ValueBurstPool& ValueBurstPool::Of(Engine& engine) {
  Ref<ValueBurstPool>& pool = CurrentPool();
  if (!pool || &pool->GetEngine() != &engine || pool->Object().IsDestroyRequested()) {
    pool = engine.CreateObject("ValueBursts").AddComponent<ValueBurstPool>();
  }
  return *pool;
}

SceneObject& ValueBurstPool::Show(const Template& burst, Vector3 position, float seconds) {
  const double freeAt = Time::Now() + static_cast<double>(seconds);
  if (Kept* kept = FreeBurstOf(burst)) {
    SceneObject& object = *kept->object;
    object.SetPosition(position);
    object.SetActive(true);
    Restart(object);
    kept->freeAt = freeAt;
    kept->inUse = true;
    return object;
  }
  std::erase_if(bursts_, [](const Kept& kept) { return !kept.object; });
  SceneObject& object = GetEngine().Instantiate(burst, position);
  bursts_.push_back({object, &burst, freeAt, true});
  return object;
}

void ValueBurstPool::Reserve(const Template& burst, std::size_t count) {
  std::size_t kept = 0;
  for (const Kept& each : bursts_) {
    kept += each.madeFrom == &burst && each.object ? 1 : 0;
  }
  bursts_.reserve(bursts_.size() + (count > kept ? count - kept : 0));
  for (; kept < count; ++kept) {
    SceneObject& object = GetEngine().Instantiate(burst, {});
    object.SetActive(false);
    bursts_.push_back({object, &burst, 0.0, false});
  }
}

// Bursts made ahead are switched on for a moment, so that their components set themselves up (an
// animator binds its tracks) now rather than at the first pickup. They are off again before anything
// is drawn or any frame hook of theirs runs.
void ValueBurstPool::OnFirstFrame() {
  for (Kept& kept : bursts_) {
    if (SceneObject* object = kept.object.Get(); object != nullptr && !kept.inUse && !object->ActiveSelf()) {
      object->SetActive(true);
      object->SetActive(false);
    }
  }
}

void ValueBurstPool::OnFrame() {
  const double now = Time::Now();
  for (Kept& kept : bursts_) {
    if (kept.inUse && now >= kept.freeAt) {
      kept.inUse = false;
      if (SceneObject* object = kept.object.Get()) {
        object->SetActive(false);
      }
    }
  }
}

ValueBurstPool::Kept* ValueBurstPool::FreeBurstOf(const Template& burst) {
  for (Kept& kept : bursts_) {
    if (!kept.inUse && kept.madeFrom == &burst && kept.object && !kept.object->IsDestroyRequested()) {
      return &kept;
    }
  }
  return nullptr;
}

void ValueBurstPool::Restart(SceneObject& burst) {
  if (Animator* animator = burst.GetComponent<Animator>()) {
    animator->Replay();
  }
}

}  // namespace jg
