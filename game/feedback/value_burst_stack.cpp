#include "game/feedback/value_burst_stack.h"

#include <algorithm>
#include <cmath>

#include "game/flow/utils.h"
#include "platform/core/frame_clock.h"

namespace jg {
namespace {

// Bursts exactly one step apart are clear of each other, whatever the rounding of the step.
bool Overlap(Vector2 a, Vector2 b) {
  constexpr float kSlack = 1e-4f;
  return std::abs(a.x - b.x) < ValueBurstStack::kWidth - kSlack && std::abs(a.y - b.y) < ValueBurstStack::kHeight;
}

// The rise's ease, as the animation draws it closely enough to tell where a burst is now.
float Risen(double secondsShown) {
  const float t = std::clamp(static_cast<float>(secondsShown) / ValueBurstStack::kShownSeconds, 0.0f, 1.0f);
  return ValueBurstStack::kRise * t * t * (3.0f - 2.0f * t);
}

}  // namespace

void ValueBurstStack::OnCreate() { ClaimInstance(*this); }

void ValueBurstStack::OnFirstFrame() { _fieldHalfWidth = Utils::StageWorldDimensions().x; }

float ValueBurstStack::InsideField(float x, float fieldHalfWidth) {
  const float limit = std::max(0.0f, fieldHalfWidth - kEdgeMargin);
  return std::clamp(x, -limit, limit);
}

Vector3 ValueBurstStack::Place(Vector3 at) {
  ValueBurstStack* stack = Instance();
  return stack != nullptr ? stack->PlaceAt(at, Time::Now()) : at;
}

Vector2 ValueBurstStack::ClearOf(Vector2 at, std::span<const Vector2> shown, float fieldHalfWidth) {
  const auto inside = [fieldHalfWidth](float x) { return fieldHalfWidth > 0.0f ? InsideField(x, fieldHalfWidth) : x; };
  at.x = inside(at.x);
  // Towards the middle first, so that a burst near an edge stays on screen.
  const float inward = at.x > 0.0f ? -1.0f : 1.0f;
  const float steps[] = {0.0f, inward, -inward, 2.0f * inward, -2.0f * inward};
  for (const float step : steps) {
    const Vector2 candidate{inside(at.x + step * kWidth), at.y};
    bool clear = true;
    for (const Vector2 other : shown) {
      clear = clear && !Overlap(candidate, other);
    }
    if (clear) {
      return candidate;
    }
  }
  return at;  // crowded all round: the newest shows where it was eaten
}

Vector3 ValueBurstStack::PlaceAt(Vector3 at, double now) {
  std::array<Vector2, std::tuple_size_v<decltype(_shown)>> showing{};
  std::size_t count = 0;
  for (const Shown& burst : _shown) {
    if (burst.since >= 0.0 && now - burst.since < kShownSeconds) {
      showing[count++] = {burst.at.x, burst.at.y + Risen(now - burst.since)};
    }
  }
  // A reward at the screen's edge would leave half its number off it.
  const Vector2 clear = ClearOf({at.x, at.y}, std::span<const Vector2>(showing.data(), count), _fieldHalfWidth);
  const Vector3 placed{clear.x, clear.y, at.z};
  _shown[_next] = {placed, now};
  _next = (_next + 1) % _shown.size();
  return placed;
}

}  // namespace jg
