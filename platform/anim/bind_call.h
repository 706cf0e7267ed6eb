#pragma once
// BindCall: an animation event's call to an operation of a component, skipped once the component is gone.
//
//   clip.AddEvent(0.4f, BindCall(splash, &SplashEffect::Burst));
//   clip.AddEvent(0.9f, BindCall(audio, &JellySounds::Play, std::string("land")));

#include <functional>
#include <tuple>
#include <utility>

#include "platform/core/ref.h"

namespace jg {

template <class Target, class Operation, class... Args>
std::function<void()> BindCall(Target& target, Operation operation, Args... args) {
  return [target = Ref<Target>(target), operation, bound = std::make_tuple(std::move(args)...)]() {
    if (Target* alive = target.Get()) {
      std::apply([&](const auto&... values) { static_cast<void>(std::invoke(operation, *alive, values...)); }, bound);
    }
  };
}

template <class Target, class Operation, class... Args>
std::function<void()> BindCall(Target* target, Operation operation, Args... args) {
  if (target == nullptr) {
    return [] {};
  }
  return BindCall(*target, operation, std::move(args)...);
}

}  // namespace jg
