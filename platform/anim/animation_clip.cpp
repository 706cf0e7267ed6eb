/*
 * Fills a clip's track and event lists and puts them in time order. The Add calls append and
 * return the clip, so they can be chained, and they accept keys in whatever order they come.
 * Evaluating a track and firing events both rely on rising times, so SortByTime has to run between
 * the last Add and the first use; the animator does this on its own copy.
 */
#include "platform/anim/animation_clip.h"

#include <algorithm>
#include <utility>

namespace jg {
namespace {

template <class Value>
AnimationClip& AddTrack(AnimationClip& clip, std::vector<AnimationTrack<Value>>& tracks, std::string path,
                        std::vector<Keyframe<Value>> keys) {
  tracks.push_back({std::move(path), std::move(keys)});
  return clip;
}

template <class Value>
void SortKeys(std::vector<AnimationTrack<Value>>& tracks) {
  for (AnimationTrack<Value>& track : tracks) {
    // The sort must be stable because two keys at one time make a jump: with values 0 then 1 both
    // at 0.5 s in mid-track, the track runs up to 0 and carries on from 1.
    std::stable_sort(track.keys.begin(), track.keys.end(),
                     [](const Keyframe<Value>& a, const Keyframe<Value>& b) { return a.time < b.time; });
  }
}

}  // namespace

AnimationClip& AnimationClip::AddActiveFlag(std::string path, std::vector<Keyframe<bool>> keys) {
  for (Keyframe<bool>& key : keys) {
    // Replaces whatever interpolation the caller gave, so a flag holds until the time of its next
    // key.
    key.interpolation = Interpolation::Step;
  }
  return AddTrack(*this, activeFlags, std::move(path), std::move(keys));
}

AnimationClip& AnimationClip::AddPositionOffset(std::string path, std::vector<Keyframe<Vector2>> keys) {
  return AddTrack(*this, positionOffsets, std::move(path), std::move(keys));
}

AnimationClip& AnimationClip::AddScale(std::string path, std::vector<Keyframe<Vector2>> keys) {
  return AddTrack(*this, scales, std::move(path), std::move(keys));
}

AnimationClip& AnimationClip::AddRotation(std::string path, std::vector<Keyframe<float>> keys) {
  return AddTrack(*this, rotations, std::move(path), std::move(keys));
}

AnimationClip& AnimationClip::AddTint(std::string path, std::vector<Keyframe<Color>> keys) {
  return AddTrack(*this, tints, std::move(path), std::move(keys));
}

AnimationClip& AnimationClip::AddAlpha(std::string path, std::vector<Keyframe<float>> keys) {
  return AddTrack(*this, alphas, std::move(path), std::move(keys));
}

AnimationClip& AnimationClip::AddEvent(float time, std::function<void()> call) {
  events.push_back({time, std::move(call)});
  return *this;
}

void AnimationClip::SortByTime() {
  SortKeys(activeFlags);
  SortKeys(positionOffsets);
  SortKeys(scales);
  SortKeys(rotations);
  SortKeys(tints);
  SortKeys(alphas);
  // Events that share a time fire in the order they were added.
  std::stable_sort(events.begin(), events.end(),
                   [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}

}  // namespace jg
