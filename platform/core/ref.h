#pragma once
// Ref<T>: the only way game code keeps a scene object or component across frames. It reads as empty
// once its target has been destroyed.

#include <memory>

#include "platform/core/lifetime.h"

namespace jg {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* target) : target_(target), lifetime_(target ? target->LifeToken() : nullptr) {}  // NOLINT: implicit by design
  Ref(T& target) : Ref(&target) {}                                                        // NOLINT

  template <class U>
  Ref(const Ref<U>& other) : target_(other.Get()), lifetime_(other.Get() ? other.Get()->LifeToken() : nullptr) {}

  T* Get() const { return lifetime_ && lifetime_->alive ? target_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& other) const { return Get() == other.Get(); }
  void Reset() {
    target_ = nullptr;
    lifetime_.reset();
  }

 private:
  T* target_ = nullptr;
  LifetimeToken lifetime_;
};

}  // namespace jg
