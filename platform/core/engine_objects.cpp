// The engine's objects: creating, instantiating, destroying and reparenting them, finding them, and
// tearing destroyed trees down at the frame end.

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace jg {
namespace {

void VisitTree(SceneObject& object, const std::function<void(SceneObject&)>& visit, bool includeInactive) {
  if (!includeInactive && !object.ActiveInHierarchy()) {
    return;
  }
  visit(object);
  for (std::size_t i = 0; i < object.ChildCount(); ++i) {
    VisitTree(object.Child(i), visit, includeInactive);
  }
}

// The first active object, not marked for destruction, that matches.
template <class Matches>
SceneObject* FirstObjectWhere(const Engine& engine, Matches matches) {
  SceneObject* found = nullptr;
  engine.ForEachObject([&](SceneObject& object) {
    if (found == nullptr && !object.IsDestroyRequested() && matches(object)) {
      found = &object;
    }
  });
  return found;
}

}  // namespace

SceneObject& Engine::CreateObject(std::string name, SceneObject* parent) {
  if (parent == nullptr) {
    return activeScene_->CreateRoot(std::move(name));
  }
  auto child = std::make_unique<SceneObject>(*this, *parent->scene_, std::move(name));
  child->parent_ = parent;
  child->activeInHierarchy_ = parent->activeInHierarchy_;
  // Made under an object on its way out: it goes with it, and none of its hooks will run.
  child->destroyRequested_ = parent->destroyRequested_;
  parent->children_.push_back(std::move(child));
  return *parent->children_.back();
}

SceneObject& Engine::Instantiate(const Template& recipe, Vector3 position, SceneObject* parent) {
  ConstructionScope construction(*this);
  SceneObject& root = CreateObject(recipe.name, parent);
  root.SetPosition(position);
  if (recipe.build) {
    // Game code calls this from its own hooks; what the recipe throws is theirs to see. It counts as
    // game code all the same, so a scene load it asks for waits.
    const ScopedCount building(gameCodeDepth);
    recipe.build(root);
  }
  return root;
}

void Engine::Destroy(SceneObject& object, float delaySeconds) {
  if (delaySeconds > 0.0f) {
    delayedDestroys_.push_back({Ref<SceneObject>(object), clock_.Time() + static_cast<double>(delaySeconds)});
    return;
  }
  if (object.destroyRequested_) {
    return;  // already going, on its own or with an ancestor, which it cannot leave any more
  }
  MarkForDestruction(object);
  pendingObjectDestroys_.emplace_back(object);
}

void Engine::Destroy(Component& component) {
  if (!component.lifecycle_.destroyRequested) {
    component.lifecycle_.destroyRequested = true;
    MarkDying(component);
    pendingComponentDestroys_.emplace_back(component);
  }
}

// Marks a tree, so that dispatch skips it from now on and finds do not see it.
void Engine::MarkForDestruction(SceneObject& object) {
  object.destroyRequested_ = true;
  for (const auto& component : object.components_) {
    MarkDying(*component);
  }
  for (const auto& child : object.children_) {
    MarkForDestruction(*child);
  }
}

void Engine::DontDestroyOnLoad(SceneObject& object) {
  SceneObject* root = &object;
  while (root->parent_ != nullptr) {
    root = root->parent_;
  }
  if (root->scene_ == persistentScene_.get()) {
    return;
  }
  if (root->destroyRequested_) {
    Log::Warning("DontDestroyOnLoad ignored: " + root->Name() + " is being destroyed");
    return;
  }
  std::unique_ptr<SceneObject> moved = root->scene_->DetachRoot(*root);
  root->SetSceneRecursive(*persistentScene_);
  persistentScene_->AdoptRoot(std::move(moved));
}

void Engine::DeferReparent(SceneObject& object, SceneObject* parent) {
  deferredReparents_.push_back({Ref<SceneObject>(object), Ref<SceneObject>(parent), parent == nullptr});
}

// After the destroys: a marked object is gone by now and its move with it; one whose new parent went
// stays where it is.
void Engine::ApplyDeferredReparents() {
  std::vector<DeferredReparent> moves;
  moves.swap(deferredReparents_);
  for (const DeferredReparent& move : moves) {
    SceneObject* object = move.object.Get();
    if (object == nullptr) {
      continue;
    }
    if (move.toRoot || move.parent) {
      object->SetParent(move.parent.Get());
    } else {
      Log::Warning("Reparenting of " + object->Name() + " dropped: its new parent was destroyed");
    }
  }
}

void Engine::ForEachObject(const std::function<void(SceneObject&)>& visit, bool includeInactive) const {
  for (const Scene* scene : {activeScene_.get(), persistentScene_.get()}) {
    for (std::size_t i = 0; i < scene->RootCount(); ++i) {
      VisitTree(scene->Root(i), visit, includeInactive);
    }
  }
}

SceneObject* Engine::Find(std::string_view name) const {
  return FirstObjectWhere(*this, [name](const SceneObject& object) { return object.Name() == name; });
}

SceneObject* Engine::FindWithTag(std::string_view tag) const {
  return FirstObjectWhere(*this, [tag](const SceneObject& object) { return object.Tag() == tag; });
}

std::vector<SceneObject*> Engine::FindAllWithTag(std::string_view tag) const {
  std::vector<SceneObject*> found;
  ForEachObject([&](SceneObject& object) {
    if (!object.IsDestroyRequested() && object.Tag() == tag) {
      found.push_back(&object);
    }
  });
  return found;
}

void Engine::DestroyPendingComponents() {
  std::vector<Ref<Component>> batch;
  batch.swap(pendingComponentDestroys_);
  std::vector<Ref<SceneObject>> owners;
  for (const Ref<Component>& ref : batch) {
    if (Component* component = ref.Get()) {
      owners.emplace_back(component->Object());
      TearDownComponent(*component);
    }
  }
  routines_.Collect();  // before the components' memory goes
  // One sweep per object, however many of its components went.
  for (const Ref<SceneObject>& ref : owners) {
    if (SceneObject* owner = ref.Get()) {
      std::erase_if(owner->components_, [](const auto& entry) { return entry->lifecycle_.TornDown(); });
    }
  }
}

void Engine::DestroyPendingObjects() {
  std::vector<Ref<SceneObject>> batch;
  batch.swap(pendingObjectDestroys_);
  std::vector<Ref<SceneObject>> parents;
  std::vector<Scene*> scenes;
  for (const Ref<SceneObject>& ref : batch) {
    SceneObject* object = ref.Get();
    if (object == nullptr) {
      continue;  // went with a destroyed parent
    }
    if (object->parent_ != nullptr) {
      parents.emplace_back(*object->parent_);
    } else if (std::find(scenes.begin(), scenes.end(), object->scene_) == scenes.end()) {
      scenes.push_back(object->scene_);
    }
    TearDownTree(*object);
  }
  routines_.Collect();  // before the objects' memory goes
  // Freed only now, each list swept once: erasing one by one would make a mass destroy quadratic.
  auto isGone = [](const std::unique_ptr<SceneObject>& entry) { return !entry->lifetime_->alive; };
  for (const Ref<SceneObject>& ref : parents) {
    if (SceneObject* parent = ref.Get()) {
      std::erase_if(parent->children_, isGone);
    }
  }
  for (Scene* scene : scenes) {
    std::erase_if(scene->roots_, isGone);
  }
}

// Runs the disabled and destroyed hooks of a tree, children first, and cuts every link to it.
void Engine::TearDownTree(SceneObject& root) {
  if (!root.destroyRequested_) {
    MarkForDestruction(root);  // a scene going as a whole; destroyed trees were marked when asked
  }
  TearDownObject(root);
}

void Engine::TearDownObject(SceneObject& object) {
  if (!object.lifetime_->alive) {
    return;
  }
  // By index, and again until nothing new turns up: hooks may only append (a child made or moved under
  // an object that is being torn down is torn down too; moving one out waits until the destroys are done).
  std::size_t child = 0;
  std::size_t component = 0;
  while (child < object.children_.size() || component < object.components_.size()) {
    for (; child < object.children_.size(); ++child) {
      TearDownObject(*object.children_[child]);
    }
    for (; component < object.components_.size(); ++component) {
      TearDownComponent(*object.components_[component]);
    }
  }
  object.lifetime_->alive = false;
}

}  // namespace jg
