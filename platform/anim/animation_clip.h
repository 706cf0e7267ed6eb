#pragma once
// AnimationClip: keyframed tracks and timed events over a length of clip time, built as plain data by
// scene code.
//
//   AnimationClip bounce;
//   bounce.duration = 0.5f;
//   bounce.loop = true;
//   bounce.AddScale("Body", {{0.0f, {1.0f, 1.0f}}, {0.25f, {1.2f, 0.8f}, Interpolation::EaseInOut}, {0.5f,
//   {1.0f, 1.0f}}}); bounce.AddEvent(0.25f, BindCall(sounds, &JellySounds::Squish));

#include <functional>
#include <string>
#include <vector>

#include "platform/anim/animation_event.h"
#include "platform/anim/animation_track.h"
#include "platform/core/vector.h"

namespace jg {

struct AnimationClip {
  float duration = 1.0f;  // seconds
  bool loop = false;      // a clip that does not loop holds its last frame

  // An animator writes these in this order each frame: flags first, so a child switched on by the clip
  // gets its pose in the same frame, and alpha after the tint it refines.
  std::vector<AnimationTrack<bool>> activeFlags;         // step tracks
  std::vector<AnimationTrack<Vector2>> positionOffsets;  // added to the target's rest local position
  std::vector<AnimationTrack<Vector2>> scales;           // local x and y scale
  std::vector<AnimationTrack<float>> rotations;          // local rotation, degrees
  std::vector<AnimationTrack<Color>> tints;              // through the target's Tintable component
  std::vector<AnimationTrack<float>> alphas;             // the tint's alpha alone
  std::vector<AnimationEvent> events;

  AnimationClip& AddActiveFlag(std::string path, std::vector<Keyframe<bool>> keys);
  AnimationClip& AddPositionOffset(std::string path, std::vector<Keyframe<Vector2>> keys);
  AnimationClip& AddScale(std::string path, std::vector<Keyframe<Vector2>> keys);
  AnimationClip& AddRotation(std::string path, std::vector<Keyframe<float>> keys);
  AnimationClip& AddTint(std::string path, std::vector<Keyframe<Color>> keys);
  AnimationClip& AddAlpha(std::string path, std::vector<Keyframe<float>> keys);
  AnimationClip& AddEvent(float time, std::function<void()> call);

  // Puts keys and events in time order, keeping the given order among equal times.
  void SortByTime();
};

}  // namespace jg
