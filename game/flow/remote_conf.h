#pragma once
// RemoteConf: the glide's gravity scale and drag and the interstitial pacing, tunable without a new
// release through the engine's remote-settings service. The values are class-wide; every completed
// fetch overwrites them and reports them as an analytics event.

#include "platform/core/component.h"

namespace jg {

class RemoteConf : public Component {
 public:
  // Class defaults, in force until the service first answers.
  static inline int InterFreq = 1;
  static inline float GravityScale = 1.0f;
  static inline float Drag = 0.9f;

  // What an answer without the key gives.
  static constexpr int kInterFreqFallback = 2;
  static constexpr float kGravityScaleFallback = 1.0f;
  static constexpr float kDragFallback = 0.9f;

  // What an answer may set: outside these a value keeps the one in force, with a warning. Without
  // gravity the jelly floats for ever, with negative gravity it rises for ever; far above 100 it is
  // through the bottom line in a frame or two. Drag cannot be negative, and past 10 the jelly sinks
  // so slowly the round never seems to end.
  static constexpr float kMaxGravityScale = 100.0f;
  static constexpr float kMaxDrag = 10.0f;

  void OnFirstFrame() override;

 private:
  void HandleRemoteSettings(bool wasUpdatedFromServer, bool settingsChanged, int serverResponse);
  // The answer when it lies within the bounds, else the current value with a warning naming the key.
  static int AcceptedInterFreq(int answer);
  static float AcceptedGravityScale(float answer);
  static float AcceptedDrag(float answer);
  void Qsdd();
};

}  // namespace jg
