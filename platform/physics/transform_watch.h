#pragma once
// TransformWatch: notices that game code wrote a transform a Box2D body depends on.
//
// Each scene object counts the writes to its own transform. A body follows the whole chain from its
// object up to the scene root (moving a parent moves the child); a collider on a child of a body's
// object depends only on the objects between it and the body. The watch remembers each link of that
// chain with its count. `stopAt` and the remembered links are only compared, never read, so they may
// name objects that have since gone; the walk itself follows live parent pointers.
//
// The watched object lives at least as long as the watch (its component takes the watch back), and
// tells physics whenever its world transform may have changed: only watches told so are compared.
// Watches of the same object form a list through `NextOnObject`.

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/scene_object.h"
#include "platform/physics/slot_id.h"

namespace jg {

enum class WatchOwner : std::uint8_t { Body, Collider };

class TransformWatch {
 public:
  TransformWatch(const SceneObject& object, WatchOwner ownerKind, SlotId owner)
      : object_(&object), ownerKind_(ownerKind), owner_(owner) {}

  // Watches `object` up to, not including, `stopAt` (nullptr: up to the root); nothing at all when
  // `object` is `stopAt`.
  void Retarget(const SceneObject& object, const SceneObject* stopAt) {
    object_ = &object;
    stopAt_ = stopAt;
  }

  // Remembers the current state as the one physics agrees with.
  void Record();

  bool Changed() const {
    // The common case, a root object or a collider right under its body: moving it to another
    // parent writes its own transform, so its own count is enough.
    if (ancestors_.empty()) {
      return object_ != stopAt_ && object_->TransformVersion() != ownVersion_;
    }
    return ChainChanged();
  }

  // Whether the watched chain itself changed (a link reparented), not just a transform along it.
  bool HierarchyChanged() const;

  WatchOwner OwnerKind() const { return ownerKind_; }
  SlotId Owner() const { return owner_; }
  const SceneObject& Object() const { return *object_; }

  SlotId NextOnObject() const { return nextOnObject_; }
  void SetNextOnObject(SlotId next) { nextOnObject_ = next; }
  // Whether the watch is already waiting to be compared at the next step.
  bool Noticed() const { return noticed_; }
  void SetNoticed(bool noticed) { noticed_ = noticed; }

  struct Link {
    const SceneObject* object;
    std::uint32_t version;
  };
  using Chain = std::vector<Link>;

  // The storage of the remembered chain, handed from a watch that goes to one that comes, so a body
  // switched off and on again allocates nothing. The chain is recorded afresh on the next Record.
  Chain TakeChainStorage() { return std::move(ancestors_); }
  void GiveChainStorage(Chain storage) {
    ancestors_ = std::move(storage);
    ancestors_.clear();
  }

 private:
  bool ChainChanged() const;

  const SceneObject* object_;
  const SceneObject* stopAt_ = nullptr;
  const SceneObject* firstParent_ = nullptr;
  std::uint32_t ownVersion_ = 0;
  WatchOwner ownerKind_;
  bool noticed_ = false;
  SlotId owner_;
  SlotId nextOnObject_;
  Chain ancestors_;  // watched ancestors, nearest first
};

inline void TransformWatch::Record() {
  ownVersion_ = object_->TransformVersion();
  firstParent_ = object_->Parent();
  ancestors_.clear();
  if (object_ == stopAt_) {
    return;  // a collider on its body's own object: the body's watch covers it
  }
  for (const SceneObject* link = firstParent_; link != nullptr && link != stopAt_; link = link->Parent()) {
    ancestors_.push_back({link, link->TransformVersion()});
  }
}

inline bool TransformWatch::HierarchyChanged() const {
  if (object_ == stopAt_) {
    return false;  // a collider on its body's own object moves with the body wherever it goes
  }
  if (object_->Parent() != firstParent_) {
    return true;
  }
  std::size_t index = 0;
  for (const SceneObject* link = firstParent_; link != nullptr && link != stopAt_; link = link->Parent(), ++index) {
    if (index == ancestors_.size() || ancestors_[index].object != link) {
      return true;
    }
  }
  return index != ancestors_.size();
}

inline bool TransformWatch::ChainChanged() const {
  if (object_->TransformVersion() != ownVersion_ || object_->Parent() != firstParent_) {
    return true;
  }
  std::size_t index = 0;
  for (const SceneObject* link = firstParent_; link != nullptr && link != stopAt_; link = link->Parent(), ++index) {
    if (index == ancestors_.size() || ancestors_[index].object != link ||
        ancestors_[index].version != link->TransformVersion()) {
      return true;
    }
  }
  return index != ancestors_.size();
}

}  // namespace jg
