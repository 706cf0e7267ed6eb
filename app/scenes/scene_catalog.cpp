#include "app/scenes/scene_catalog.h"

#include "platform/core/engine.h"

namespace jg {

void RegisterGameScenes(Engine& engine) {
  engine.RegisterScene(std::string(kFirstSceneName), [&engine](Scene&) { engine.CreateObject("Boot"); });
}

}  // namespace jg
