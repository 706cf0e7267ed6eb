/*
 * Gives the engine one builder per scene. The engine is captured by reference and must outlive
 * them; the boot settings are copied in.
 */
#include "app/scenes/scene_catalog.h"

#include "app/publishing_services.h"
#include "platform/core/engine.h"

namespace jg {

void RegisterGameScenes(Engine& engine, BootSceneSettings boot) {
  engine.RegisterScene(std::string(kBootSceneName), [&engine, boot](Scene& scene) {
    BuildBootScene(engine, scene, boot, PublishingServices::Current());
  });
  engine.RegisterScene(std::string(kGameSceneName), [&engine](Scene& scene) { BuildGameScene(engine, scene); });
}

}  // namespace jg
