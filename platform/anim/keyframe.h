#pragma once
// One key of an animation track: a value at a clip time, and how the track travels on to the next key.

namespace jg {

// Set on a key, it shapes the stretch from that key to the one after it.
enum class Interpolation {
  Linear,     // a straight blend
  EaseInOut,  // leaves the key slowly and arrives at the next one slowly
  Step,       // holds this key's value until the next key
};

template <class Value>
struct Keyframe {
  float time = 0.0f;  // clip seconds
  Value value{};
  Interpolation interpolation = Interpolation::Linear;
};

}  // namespace jg
