#pragma once
// A shared "is it still there" flag. Scene objects and components own one; references and callback
// entries keep a copy, so they can tell that their target is gone without ever touching freed memory.

#include <memory>

namespace jg {

struct Lifetime {
  bool alive = true;
};

using LifetimeToken = std::shared_ptr<Lifetime>;

inline LifetimeToken MakeLifetime() { return std::make_shared<Lifetime>(); }

}  // namespace jg
