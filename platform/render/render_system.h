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
// lists are reused, so a steady frame allocates nothing. Renderers below a CullGroup are passed over
// together while their group is quiet and out of view.

#include <cstdint>
#include <deque>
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
class CullGroup;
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
  friend class CullGroup;
  friend class WorldRenderer;

  static constexpr std::uint32_t kNoGroup = 0xFFFFFFFFu;

  struct RendererEntry {
    WorldRenderer* renderer;
    LifetimeToken lifetime;  // the renderer may be destroyed while still listed
    std::uint64_t order;
    WorldRect bounds;
    std::uint32_t group;  // kNoGroup, or its place in groups_
  };
  // What the pass knew of a cull group when it last looked at all of its renderers. What deciding
  // about a quiet group reads comes first, on one cache line: most groups cost only that.
  struct alignas(64) GroupEntry {
    std::uint64_t pass = 0;                        // the pass that last decided about it
    const std::uint64_t* changeCounter = nullptr;  // its place in changeCounters_
    std::uint64_t changesSeen = 0;                 // its change counter when last looked at whole
    WorldRect bounds = WorldRect::Empty();         // of its renderers, together
    std::uint32_t visibleCount = 0;
    bool changed = true;   // a renderer joined, left, or was switched on or off since
    bool skipped = false;  // passed over in this pass
    std::uint64_t hooksAtDecision = 0;
    SceneObject* root = nullptr;  // null: the place is free
    LifetimeToken rootLifetime;
    WorldRect nextBounds = WorldRect::Empty();
    std::uint32_t entries = 0;  // renderers listed in it
    std::uint32_t nextVisibleCount = 0;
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
  // A renderer in a group was switched on or off: the group is looked at whole in the next pass.
  void MarkGroupChanged(std::uint32_t group);

  std::uint32_t GroupOf(const SceneObject& object);
  std::uint32_t GroupSlotFor(CullGroup& group);
  void LeaveGroup(std::uint32_t group);
  // Whether the entry's group lets the pass skip it; decides about the group at its first entry.
  bool PassesOver(std::uint32_t group);
  bool DecideAbout(GroupEntry& group, std::uint32_t index);
  void LookAtWhole(GroupEntry& group, std::uint32_t index);
  bool StillPassedOver(GroupEntry& group);
  static bool GroupQuiet(const GroupEntry& group);
  bool NearAnyCamera(const WorldRect& bounds) const;
  bool NearSomeView(const WorldRect& bounds) const;
  void FollowMoveOutOfGroup(RendererEntry& entry);
  void FinishGroups();
  void MeasureGroupRuns();
  void ExtendGroupRuns(std::uint32_t index);
  void DropGoneEntries();
  void VisitEntry(std::size_t index, bool& anyDropped);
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
  std::vector<GroupEntry> groups_;
  // One per place in groups_, counted up by the group's root as anything in its tree moves; a deque,
  // so that the roots' pointers stay good as it grows.
  std::deque<std::uint64_t> changeCounters_;
  std::vector<std::uint32_t> freeGroups_;
  std::vector<std::uint32_t> lookedAt_;  // groups looked at whole in this pass
  // The entries cut into stretches that share a group (or have none): a group passed over at one
  // entry is passed over at all of them, so the pass leaps the stretch. Remade in the pass after the
  // list of entries or an entry's group changed.
  struct GroupRun {
    std::uint32_t begin;
    std::uint32_t end;
    std::uint32_t group;
  };
  std::vector<GroupRun> groupRuns_;
  bool groupRunsStale_ = true;
  bool inPass_ = false;  // walking groupRuns_, which must then stay as it is
  std::uint64_t nextOrder_ = 0;
  std::uint64_t pass_ = 0;
  std::uint64_t hooksCalled_ = 0;  // visibility hooks called, over all passes

  // Reused every frame.
  std::vector<CameraView> views_;
  std::vector<WorldRect> nearViews_;  // each view's area and half of it again on every side
  WorldRect nearAnyView_;             // around all of them
  std::vector<DrawItem> drawList_;
  std::vector<CameraDraw> cameraDraws_;
  std::vector<LayerDraw> layerDraws_;
  Image capture_;
  TimeSpent visibilityTime_;
  TimeSpent drawTime_;
};

}  // namespace jg
