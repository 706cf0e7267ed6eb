#pragma once
// How the desktop stand-in for the mediation SDK behaves: how long it takes to start and to fill a
// request, how often it fills and how often a show fails, and how long a full-screen ad runs. All
// times are game time, so a headless run with one seed repeats exactly.

namespace jg {

struct AdsSimulation {
  float initLatencySeconds = 0.5f;
  float loadLatencySeconds = 1.0f;
  float fillRate = 1.0f;            // chance that a load request gets an ad; a miss is "No fill"
  float displayFailureRate = 0.0f;  // chance that a show fails instead of opening the ad
  float adDurationSeconds = 5.0f;   // countdown of interstitials and rewarded videos
  bool initialises = true;          // false: the SDK never reports that it has started
};

}  // namespace jg
