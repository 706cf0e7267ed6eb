#pragma once
// Scene-wide single instance: a manager claims the class-wide Instance() on creation; a newcomer that
// finds one already there destroys its own scene object instead.

#include "platform/core/engine.h"
#include "platform/core/ref.h"

namespace jg {

template <class T>
class SingleInstance {
 public:
  static T* Instance() { return instance_.Get(); }

 protected:
  // Returns false (and schedules the newcomer's object for destruction) when another instance lives.
  bool ClaimInstance(T& self) {
    if (T* existing = instance_.Get(); existing != nullptr && existing != &self) {
      self.GetEngine().Destroy(self.Object());
      return false;
    }
    instance_ = Ref<T>(&self);
    return true;
  }

 private:
  static inline Ref<T> instance_;
};

}  // namespace jg
