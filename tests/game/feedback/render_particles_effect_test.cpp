/*
 * Checks that RenderParticlesEffect creates a render texture and makes a camera draw into it. Each
 * test wires the component inside a construction scope and inspects it right after the scope
 * closes, without stepping a frame. A camera assigned to the effect takes precedence over the one
 * on its own object.
 */
#include <gtest/gtest.h>

#include "game/feedback/render_particles_effect.h"
#include "platform/render/camera.h"
#include "platform/render/render_texture.h"
#include "platform/ui/ui_raw_image.h"
#include "tests/support/engine_fixture.h"

namespace jg {
namespace {

using RenderParticlesEffectTest = testing::EngineTest;

TEST_F(RenderParticlesEffectTest, CameraOnItsOwnObjectDrawsIntoTheTargetTheImageShows) {
  SceneObject& image = engine.CreateObject("ParticlesImage");
  UIRawImage& raw = image.AddComponent<UIRawImage>();
  SceneObject& effectObject = engine.CreateObject("Confetti camera");
  Camera& camera = effectObject.AddComponent<Camera>();
  {
    // The field is assigned while the scope is open, and the texture is expected as soon as it
    // closes, so the effect's set-up sees the finished wiring.
    Engine::ConstructionScope wiring(engine);
    effectObject.AddComponent<RenderParticlesEffect>().targetImage = raw;
  }
  const RenderParticlesEffect& effect = *effectObject.GetComponent<RenderParticlesEffect>();
  ASSERT_NE(effect.renderTexture, nullptr);
  // No resolution was assigned, so this is the default size.
  EXPECT_EQ(effect.renderTexture->Width(), 256);
  EXPECT_EQ(effect.renderTexture->Height(), 256);
  EXPECT_EQ(camera.targetTexture, effect.renderTexture);
}

TEST_F(RenderParticlesEffectTest, ASceneCameraAndResolutionWin) {
  Camera& sceneCamera = engine.CreateObject("scene camera").AddComponent<Camera>();
  SceneObject& effectObject = engine.CreateObject("effect");
  Camera& ownCamera = effectObject.AddComponent<Camera>();
  {
    Engine::ConstructionScope wiring(engine);
    RenderParticlesEffect& effect = effectObject.AddComponent<RenderParticlesEffect>();
    effect.particlesCamera = sceneCamera;
    // Unequal sides would show up a swap of width and height.
    effect.imageResolution = {128, 64};
  }
  const RenderParticlesEffect& effect = *effectObject.GetComponent<RenderParticlesEffect>();
  EXPECT_EQ(sceneCamera.targetTexture, effect.renderTexture);
  EXPECT_EQ(ownCamera.targetTexture, nullptr);
  EXPECT_EQ(effect.renderTexture->Width(), 128);
  EXPECT_EQ(effect.renderTexture->Height(), 64);
}

}  // namespace
}  // namespace jg
