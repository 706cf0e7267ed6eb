#pragma once
// RenderSystem: the engine's frame step 8. Every frame it
//  1. works out which world renderers some camera sees and tells their objects' components when that
//     changes (OnBecameVisible / OnBecameInvisible) — also in headless runs, which have no renderer;
//  2. if a renderer is attached, draws: cameras into target textures first, then the cameras onto the
//     screen by depth, each clearing to its background and drawing what it sees by sorting order;
//     then the draw layers (the UI) by draw order;
//  3. writes the screenshots asked for this frame.
// With SetDrawOnlyScreenshots(true) step 2 happens only in the frames that step 3 captures.
//
// Cameras and world renderers register themselves while enabled, so nothing walks the scene, and the
// lists are reused, so a steady frame allocates nothing.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/core/lifetime.h"
#include "platform/core/time_spent.h"
#include "platform/core/ref.h"
#include "platform/render/renderer.h"
#include "platform/render/world_rect.h"

namespace jg {

class Camera;
class SceneObject;
class WorldRenderer;
struct ViewTransform;

class RenderSystem final : public EngineSystem {
 public:
  RenderSystem();

  // Not owned; may be null (headless runs without screenshots). Keep it alive while attached.
  void SetRenderer(Renderer* renderer) { renderer_ = renderer; }
  Renderer* GetRenderer() const { return renderer_; }
  // A headless run draws only the frames it captures: nobody looks at the others, and drawing a
  // frame costs far more than playing it. The visibility pass still runs every frame.
  void SetDrawOnlyScreenshots(bool only) { drawOnlyScreenshots_ = only; }

  // Not owned: remove a layer before it goes away.
  void AddLayer(DrawLayer& layer);
  void RemoveLayer(const DrawLayer& layer);

  // Writes the picture of that frame (engine frame count) to a PNG; a frame already past is taken in
  // the next drawn frame.
  void RequestScreenshot(std::int64_t frame, std::string path);
  // Whether a screenshot is still to be taken, so that a headless run knows to make a renderer.
  bool PicturesWanted() const { return !screenshots_.empty(); }

  Camera* MainCamera() const;

  // The time the visibility pass and the drawing took.
  TimeSpent& VisibilityTime() { return visibilityTime_; }
  TimeSpent& DrawTime() { return drawTime_; }

  void Present() override;

 private:
  friend class Camera;
  friend class WorldRenderer;

  struct RendererEntry {
    WorldRenderer* renderer;
    LifetimeToken lifetime;  // the renderer may be destroyed while still listed
    std::uint64_t order;
    WorldRect bounds;
  };
  struct CameraEntry {
    Ref<Camera> camera;  // a camera freed without its disabled hook reads as empty here
    std::uint64_t order;
  };
  struct CameraView {
    WorldRect area;
    std::uint32_t cullingMask;
  };
  struct DrawItem {
    int sortingOrder;
    std::uint64_t order;
    WorldRenderer* renderer;
  };
  struct CameraDraw {
    bool ontoScreen;
    float depth;
    std::uint64_t order;
    Camera* camera;
  };
  struct LayerDraw {
    int drawOrder;
    std::size_t added;
    DrawLayer* layer;
  };
  struct Screenshot {
    std::int64_t frame;
    std::string path;
  };

  void Register(WorldRenderer& renderer);
  void Register(Camera& camera);
  void Unregister(const Camera& camera);

  void DropGoneCameras();
  void UpdateVisibility();
  void CollectCameraViews();
  bool SeenByAnyCamera(const WorldRect& bounds, int layer) const;
  static void TellVisibility(SceneObject& object, bool visible);

  void Draw(Renderer& renderer);
  void DrawCameras(Renderer& renderer);
  void DrawCamera(Renderer& renderer, const Camera& camera, const ViewTransform& view);
  void DrawLayers(Renderer& renderer);
  void TakeScreenshots(Renderer& renderer);
  void DropScreenshotsWithoutRenderer();
  bool ScreenshotDue() const;

  Renderer* renderer_ = nullptr;
  bool drawOnlyScreenshots_ = false;
  std::vector<RendererEntry> renderers_;
  std::vector<CameraEntry> cameras_;
  std::vector<DrawLayer*> layers_;
  std::vector<Screenshot> screenshots_;
  std::uint64_t nextOrder_ = 0;

  // Reused every frame.
  std::vector<CameraView> views_;
  std::vector<DrawItem> drawList_;
  std::vector<CameraDraw> cameraDraws_;
  std::vector<LayerDraw> layerDraws_;
  Image capture_;
  TimeSpent visibilityTime_;
  TimeSpent drawTime_;
};

}  // namespace jg
