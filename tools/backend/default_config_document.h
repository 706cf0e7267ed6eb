#pragma once
// The configuration document the backend serves when it is given no file: test ad units, the height
// milestones and the interstitial pacing.

namespace jg::backend {

inline constexpr const char* kDefaultConfigDocument = R"({
  "monetization": {
    "mediation": {
      "name": "applovin",
      "meta": {
        "name": "local",
        "banner": {"android_id": "local-banner-unit", "ios_id": "local-banner-unit-ios"},
        "inter": {"android_id": "local-inter-unit", "ios_id": "local-inter-unit-ios"},
        "rv": {"android_id": "local-rv-unit", "ios_id": "local-rv-unit-ios"}
      }
    }
  },
  "ppe_events": [
    {"name": "HEIGHT_REACHED", "prefix": "height_reached_", "marks": [30, 50, 100, 200, 500, 1000]}
  ],
  "show_inter_freq": 2
}
)";

}  // namespace jg::backend
