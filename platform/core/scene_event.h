#pragma once
// SceneEvent<Args...>: a list of calls (target component and operation) wired up by scene-building
// code and raised by game code in order. It is a multicast callback under another name, so that a reader
// can tell "configured in the scene" from "subscribed at run time".

#include "platform/core/multicast.h"

namespace jg {

template <class... Args>
class SceneEvent {
 public:
  template <class C>
  void AddCall(C* target, void (C::*operation)(Args...)) {
    calls_.Add(target, operation);
  }
  void AddCall(std::function<void(Args...)> call, LifetimeToken targetLifetime = nullptr) {
    calls_.Add(std::move(call), std::move(targetLifetime));
  }
  void Invoke(Args... args) { calls_.Raise(args...); }
  std::size_t CallCount() const { return calls_.Count(); }

 private:
  Multicast<Args...> calls_;
};

}  // namespace jg
