#pragma once
// The boot scene, "BootScene": the game's sky with a turning spinner while the publishing layer
// starts (session, configuration and server time, ads), and the scene object "QelManager" that runs
// that start and lives on for the rest of the run. Its loader opens "GameScene" once start-up is done.

#include <string>
#include <string_view>

#include "platform/ads_sdk/mediation_sdk_key.h"

namespace jg {

class Engine;
class Scene;
struct PublishingEndpoints;

inline constexpr std::string_view kBootSceneName = "BootScene";

struct BootSceneSettings {
  std::string mediationSdkKey{kTestMediationSdkKey};
  bool autoShowBanner = true;
};

void BuildBootScene(Engine& engine, Scene& scene, const BootSceneSettings& settings,
                    const PublishingEndpoints& endpoints);

}  // namespace jg
