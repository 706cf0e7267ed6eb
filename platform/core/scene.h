#pragma once
// Scene: a named set of root scene objects, built by a registered builder function.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/scene_object.h"

namespace jg {

class Engine;

class Scene {
 public:
  Scene(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {}
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& Name() const { return name_; }
  SceneObject& CreateRoot(std::string name);
  std::size_t RootCount() const { return roots_.size(); }
  SceneObject& Root(std::size_t index) const { return *roots_[index]; }

 private:
  friend class Engine;
  friend class SceneObject;

  std::unique_ptr<SceneObject> DetachRoot(const SceneObject& root);
  void AdoptRoot(std::unique_ptr<SceneObject> root);

  Engine* engine_;
  bool tearingDown_ = false;
  std::string name_;
  std::vector<std::unique_ptr<SceneObject>> roots_;
};

using SceneBuilder = std::function<void(Scene&)>;

// A recipe for an object tree that can be instantiated any number of times.
struct Template {
  std::string name;
  std::function<void(SceneObject& root)> build;
};

}  // namespace jg
