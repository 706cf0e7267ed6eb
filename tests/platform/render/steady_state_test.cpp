// A steady frame, visibility pass and drawing included, must not allocate. The counting allocator
// sees what C++ code asks for (SDL allocates in C and is not counted; its command queue reuses its
// memory anyway).

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "platform/render/offscreen_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/world_text.h"
#include "tests/platform/render/render_fixture.h"

#include "tests/support/allocation_counter.h"

namespace jg {
namespace {

class SteadyStateTest : public testing::RenderTest {
 protected:
  // Sprites, texts and confetti, some in view and some not, some moving in and out every frame.
  void BuildBusyScene() {
    AddCamera();
    for (int i = 0; i < 200; ++i) {
      SpriteRenderer& sprite =
          AddSprite("sprite", {static_cast<float>(i % 20) - 10.0f, static_cast<float>(i / 20) - 5.0f},
                    {0.5f, 0.8f, 1.0f, 1.0f}, i % 7);
      sprite.Object().SetRotation(static_cast<float>(i) * 3.0f);
      if (i % 10 == 0) {
        movers.push_back(&sprite.Object());
      }
    }
    for (int i = 0; i < 20; ++i) {
      SceneObject& label = engine.CreateObject("label");
      label.SetPosition({0.0f, static_cast<float>(i) * 0.5f - 5.0f});
      label.AddComponent<WorldText>("Score " + std::to_string(i), 0.4f);
    }
    ParticleSystem& confetti = engine.CreateObject("confetti").AddComponent<ParticleSystem>();
    confetti.lifetime = {100.0f, 100.0f};
    confetti.gravity = 0.0f;
    confetti.speed = {0.0f, 0.1f};
    confetti.Burst(100);
  }

  long AllocationsOver(int frames) {
    const testing::AllocationCount allocations;
    for (int frame = 0; frame < frames; ++frame) {
      for (SceneObject* mover : movers) {
        mover->SetPosition({frame % 2 == 0 ? 40.0f : 0.0f, mover->Position().y});  // out of view and back
      }
      engine.RunFrame(kFrame);
    }
    return allocations.Counted();
  }

  std::vector<SceneObject*> movers;
};

TEST_F(SteadyStateTest, AHeadlessFrameAllocatesNothing) {
  BuildBusyScene();
  AllocationsOver(4);  // warm-up: every texture made, every list at its full size
  EXPECT_EQ(AllocationsOver(20), 0);
}

TEST_F(SteadyStateTest, ADrawnFrameAllocatesNothing) {
  OffscreenRenderer renderer(kScreenWidth, kScreenHeight);
  system.SetRenderer(&renderer);
  BuildBusyScene();
  AllocationsOver(8);  // long enough for every picture's size to settle and its copy to be made
  EXPECT_EQ(AllocationsOver(20), 0);
  system.SetRenderer(nullptr);
}

}  // namespace
}  // namespace jg
