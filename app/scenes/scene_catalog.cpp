#include "app/scenes/scene_catalog.h"

#include "platform/core/engine.h"

namespace jg {

void RegisterGameScenes(Engine& engine) {
  engine.RegisterScene(std::string(kGameSceneName), [&engine](Scene& scene) { BuildGameScene(engine, scene); });
}

}  // namespace jg
