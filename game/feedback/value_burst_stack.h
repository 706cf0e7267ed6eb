#pragma once
// ValueBurstStack: keeps the values that burst from eaten rewards from piling on each other. Rewards
// eaten a moment apart sit close together, and their numbers would print over one another ("2020");
// a burst that would overlap one still on screen moves aside, alternating right and left.
//
// Only where a burst appears is decided here; the burst itself is made by the reward.

#include <array>
#include <span>

#include "platform/core/component.h"
#include "platform/core/single_instance.h"
#include "platform/core/vector.h"

namespace jg {

class ValueBurstStack : public Component, public SingleInstance<ValueBurstStack> {
 public:
  static constexpr float kShownSeconds = 0.9f;  // the burst's animation
  static constexpr float kRise = 1.1f;          // how far it rises meanwhile, world units
  static constexpr float kWidth = 1.1f;         // room for a value of a few digits as it pops
  static constexpr float kHeight = 0.55f;
  // How far a burst's centre keeps from the screen's edge: half a value of a few digits at the size
  // it pops to.
  static constexpr float kEdgeMargin = 0.7f;

  // Where a burst that would appear at `at` goes, kept clear of those still showing; `at` itself
  // when there is no stack in the scene.
  static Vector3 Place(Vector3 at);

  // The first of `at` and its sideways steps (inwards first), each kept inside the field (a half-width
  // of 0: no field), whose box meets none of `shown`.
  static Vector2 ClearOf(Vector2 at, std::span<const Vector2> shown, float fieldHalfWidth = 0.0f);

  // x moved in so that a burst's whole number stays inside a field of this half-width.
  static float InsideField(float x, float fieldHalfWidth);

  void OnCreate() override;
  void OnFirstFrame() override;

 private:
  struct Shown {
    Vector3 at;
    double since = -1.0;
  };

  Vector3 PlaceAt(Vector3 at, double now);

  std::array<Shown, 8> _shown{};
  std::size_t _next = 0;
  float _fieldHalfWidth = 0.0f;  // 0 until the first frame: nothing is moved in
};

}  // namespace jg
