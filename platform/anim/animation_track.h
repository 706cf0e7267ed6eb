#pragma once
// AnimationTrack: keyframes for one property of one object, found by a path from the animated object.

#include <algorithm>
#include <string>
#include <vector>

#include "platform/anim/keyframe.h"
#include "platform/core/vector.h"

namespace jg {

namespace track_blend {

inline float Blend(float from, float to, float t) { return from + (to - from) * t; }
inline Vector2 Blend(Vector2 from, Vector2 to, float t) { return from + (to - from) * t; }
inline Color Blend(Color from, Color to, float t) { return Color::Lerp(from, to, t); }
// Flags have no in-between: they always step.
inline bool Blend(bool from, bool /*to*/, float /*t*/) { return from; }

inline float EaseInOut(float t) { return t * t * (3.0f - 2.0f * t); }

}  // namespace track_blend

template <class Value>
struct AnimationTrack {
  std::string path;                   // "": the animated object itself; "Body/Face": a descendant by child names
  std::vector<Keyframe<Value>> keys;  // in time order (the animator sorts its own copy)

  // The value at a clip time; before the first key and after the last the track holds their values.
  Value Evaluate(float time) const;
};

template <class Value>
Value AnimationTrack<Value>::Evaluate(float time) const {
  if (keys.empty()) {
    return Value{};
  }
  if (time <= keys.front().time) {
    return keys.front().value;
  }
  if (time >= keys.back().time) {
    return keys.back().value;
  }
  // The last key at or before `time` and the first one after it; two keys at one time make a jump.
  const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                     [](float at, const Keyframe<Value>& key) { return at < key.time; });
  const Keyframe<Value>& from = *(next - 1);
  const Keyframe<Value>& to = *next;
  float t = (time - from.time) / (to.time - from.time);
  switch (from.interpolation) {
    case Interpolation::Step: return from.value;
    case Interpolation::EaseInOut: t = track_blend::EaseInOut(t); break;
    case Interpolation::Linear: break;
  }
  return track_blend::Blend(from.value, to.value, t);
}

}  // namespace jg
