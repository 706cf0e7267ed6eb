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

  void OnFirstFrame() override;

 private:
  void HandleRemoteSettings(bool wasUpdatedFromServer, bool settingsChanged, int serverResponse);
  void Qsdd();
};

}  // namespace jg
