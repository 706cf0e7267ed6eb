#include "game/feedback/render_particles_effect.h"

#include "platform/render/camera.h"
#include "platform/render/render_texture.h"
#include "platform/ui/ui_raw_image.h"

namespace jg {

// The target has no depth buffer: every layer of this 2D engine is ordered by sorting order instead.
void RenderParticlesEffect::OnCreate() {
  if (!particlesCamera) {
    particlesCamera = GetComponent<Camera>();
  }
  renderTexture = std::make_shared<RenderTexture>(imageResolution.x, imageResolution.y);
  if (particlesCamera) {
    particlesCamera->targetTexture = renderTexture;
  }
  if (targetImage) {
    targetImage->SetTextureProvider(
        [texture = renderTexture](Renderer& renderer) { return texture->TextureFor(renderer); });
  }
}

}  // namespace jg
