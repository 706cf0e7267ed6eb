#include "platform/core/scene.h"

#include <algorithm>

namespace jg {

SceneObject& Scene::CreateRoot(std::string name) {
  roots_.push_back(std::make_unique<SceneObject>(*engine_, *this, std::move(name)));
  SceneObject& root = *roots_.back();
  if (tearingDown_) {
    // Made by a destroy hook while this scene goes: it goes with the scene, its hooks never run.
    root.destroyRequested_ = true;
  }
  return root;
}

std::unique_ptr<SceneObject> Scene::DetachRoot(const SceneObject& root) {
  const auto it =
      std::find_if(roots_.begin(), roots_.end(), [&root](const auto& entry) { return entry.get() == &root; });
  if (it == roots_.end()) {
    return nullptr;
  }
  std::unique_ptr<SceneObject> detached = std::move(*it);
  roots_.erase(it);
  return detached;
}

void Scene::AdoptRoot(std::unique_ptr<SceneObject> root) { roots_.push_back(std::move(root)); }

}  // namespace jg
