#pragma once
// Owning handles for Box2D bodies and fixtures. Box2D allocates them inside its world; these give them
// back to it. A fixture must be released before the body that carries it.

#include <box2d/box2d.h>

#include <memory>

namespace jg {

struct Box2dBodyRelease {
  void operator()(b2Body* body) const { body->GetWorld()->DestroyBody(body); }
};

struct Box2dFixtureRelease {
  void operator()(b2Fixture* fixture) const { fixture->GetBody()->DestroyFixture(fixture); }
};

using OwnedBody = std::unique_ptr<b2Body, Box2dBodyRelease>;
using OwnedFixture = std::unique_ptr<b2Fixture, Box2dFixtureRelease>;

}  // namespace jg
