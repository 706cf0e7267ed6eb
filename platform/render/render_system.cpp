#include "platform/render/render_system.h"

#include <algorithm>
#include <exception>
#include <tuple>

#include "platform/core/engine.h"
#include "platform/core/game_code_guard.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/cull_group.h"
#include "platform/render/png_file.h"
#include "platform/render/view_transform.h"
#include "platform/render/world_renderer.h"

namespace jg {
namespace {

constexpr int kLayerCount = 32;
constexpr Color kNoCameraBackground{0.0f, 0.0f, 0.0f, 1.0f};

bool MaskHasLayer(std::uint32_t mask, int layer) {
  return layer >= 0 && layer < kLayerCount && ((mask >> static_cast<unsigned>(layer)) & 1u) != 0;
}

}  // namespace

RenderSystem::RenderSystem() {
  renderers_.reserve(256);
  drawList_.reserve(256);
  cameras_.reserve(4);
  views_.reserve(4);
  nearViews_.reserve(4);
  cameraDraws_.reserve(4);
  layerDraws_.reserve(4);
  groups_.reserve(1024);
  freeGroups_.reserve(1024);
  lookedAt_.reserve(1024);
  groupRuns_.reserve(256);
}

// --------------------------------------------------------------------------------------- registration

void RenderSystem::Register(WorldRenderer& renderer) {
  if (renderer.listed_) {
    return;  // disabled and enabled again before the pass noticed: it keeps its place
  }
  renderer.listed_ = true;
  renderer.group_ = GroupOf(renderer.Object());
  renderers_.push_back({&renderer, renderer.LifeToken(), nextOrder_++, WorldRect::Empty(), renderer.group_});
  if (inPass_) {
    groupRunsStale_ = true;  // the stretches walked now stay as they are; this one joins next pass
  } else if (!groupRunsStale_) {
    ExtendGroupRuns(static_cast<std::uint32_t>(renderers_.size() - 1));
  }
}

// ------------------------------------------------------------------------------------------ cull groups

std::uint32_t RenderSystem::GroupOf(const SceneObject& object) {
  for (const SceneObject* holder = &object; holder != nullptr; holder = holder->Parent()) {
    if (CullGroup* group = holder->GetComponent<CullGroup>()) {
      return GroupSlotFor(*group);
    }
  }
  return kNoGroup;
}

std::uint32_t RenderSystem::GroupSlotFor(CullGroup& group) {
  SceneObject& root = group.Object();
  if (group.slot_ != 0 && groups_[group.slot_ - 1].root == &root) {
    GroupEntry& known = groups_[group.slot_ - 1];
    ++known.entries;
    known.changed = true;
    return group.slot_ - 1;
  }
  std::uint32_t index = 0;
  if (!freeGroups_.empty()) {
    index = freeGroups_.back();
    freeGroups_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(groups_.size());
    groups_.emplace_back();
    changeCounters_.push_back(0);
  }
  GroupEntry& made = groups_[index];
  made = GroupEntry{};
  made.root = &root;
  made.rootLifetime = root.LifeToken();
  made.entries = 1;
  made.changeCounter = &changeCounters_[index];
  root.SetChangeCounter(&changeCounters_[index]);
  group.slot_ = index + 1;
  return index;
}

void RenderSystem::LeaveGroup(std::uint32_t index) {
  if (index == kNoGroup) {
    return;
  }
  GroupEntry& group = groups_[index];
  group.changed = true;
  if (--group.entries == 0) {
    if (group.rootLifetime && group.rootLifetime->alive) {
      group.root->SetChangeCounter(nullptr);
    }
    group.root = nullptr;
    group.rootLifetime = {};
    freeGroups_.push_back(index);
  }
}

void RenderSystem::MarkGroupChanged(std::uint32_t index) {
  if (index < groups_.size()) {
    groups_[index].changed = true;
  }
}

// Read from the group's own records: its root counts its changes where the pass keeps them.
inline bool RenderSystem::GroupQuiet(const GroupEntry& group) {
  return !group.changed && *group.changeCounter == group.changesSeen;
}

// Within half a view of some camera, whatever the camera's layers: close enough that a picture or text
// of the group changing size may bring it into view. Most groups are far from all of them at once.
inline bool RenderSystem::NearAnyCamera(const WorldRect& bounds) const {
  return bounds.Intersects(nearAnyView_) && NearSomeView(bounds);
}

bool RenderSystem::NearSomeView(const WorldRect& bounds) const {
  return std::any_of(nearViews_.begin(), nearViews_.end(),
                     [&](const WorldRect& near) { return bounds.Intersects(near); });
}

// The group's first renderer in this pass: skipped whole, or looked at whole with its bounds made anew.
// Asked of every group in every pass, so the common answer (quiet and far) takes no call.
inline bool RenderSystem::DecideAbout(GroupEntry& group, std::uint32_t index) {
  group.pass = pass_;
  group.hooksAtDecision = hooksCalled_;
  group.skipped = group.visibleCount == 0 && GroupQuiet(group) && !NearAnyCamera(group.bounds);
  if (!group.skipped) {
    LookAtWhole(group, index);
  }
  return group.skipped;
}

void RenderSystem::LookAtWhole(GroupEntry& group, std::uint32_t index) {
  group.changesSeen = *group.changeCounter;
  group.changed = false;
  group.nextBounds = WorldRect::Empty();
  group.nextVisibleCount = 0;
  lookedAt_.push_back(index);
}

// Called for every stretch of a group's renderers, so the common answer (decided already, nothing
// happened since) takes no call.
inline bool RenderSystem::PassesOver(std::uint32_t index) {
  GroupEntry& group = groups_[index];
  if (group.pass != pass_) {
    return DecideAbout(group, index);
  }
  if (!group.skipped || group.hooksAtDecision == hooksCalled_) {
    return group.skipped;  // only a hook can have changed it since the decision
  }
  return StillPassedOver(group);
}

// A hook earlier in this pass may have changed a skipped group: then the rest of it is looked at now,
// and the whole of it in the next pass.
bool RenderSystem::StillPassedOver(GroupEntry& group) {
  group.hooksAtDecision = hooksCalled_;
  if (!GroupQuiet(group)) {
    group.skipped = false;
    group.changed = true;
  }
  return group.skipped;
}

// A renderer moved to another parent may have left its group's tree; it then counts where it is now.
// Its old group saw it go (the move changed the tree it left), so this runs whenever it could matter.
void RenderSystem::FollowMoveOutOfGroup(RendererEntry& entry) {
  const SceneObject& object = entry.renderer->Object();
  const GroupEntry& group = groups_[entry.group];
  const bool rootAlive = group.rootLifetime && group.rootLifetime->alive;
  if (rootAlive && (group.root == &object || group.root->IsAncestorOf(object))) {
    return;
  }
  LeaveGroup(entry.group);
  entry.group = GroupOf(object);
  entry.renderer->group_ = entry.group;
  groupRunsStale_ = true;
}

void RenderSystem::FinishGroups() {
  for (const std::uint32_t index : lookedAt_) {
    GroupEntry& group = groups_[index];
    if (group.root != nullptr) {
      group.bounds = group.nextBounds;
      group.visibleCount = group.nextVisibleCount;
    }
  }
  lookedAt_.clear();
}

void RenderSystem::MeasureGroupRuns() {
  groupRuns_.clear();
  for (std::uint32_t i = 0; i < renderers_.size(); ++i) {
    ExtendGroupRuns(i);
  }
  groupRunsStale_ = false;
}

// Counts the entry at `index`, the last so far, into the stretches.
void RenderSystem::ExtendGroupRuns(std::uint32_t index) {
  const std::uint32_t group = renderers_[index].group;
  if (groupRuns_.empty() || groupRuns_.back().group != group) {
    groupRuns_.push_back({index, index, group});
  }
  groupRuns_.back().end = index + 1;
}

// Closes the gaps the dropped entries left, measuring the stretches of what stays on the way: every
// entry's group is up to date by the end of a pass.
void RenderSystem::DropGoneEntries() {
  groupRuns_.clear();
  std::uint32_t kept = 0;
  for (RendererEntry& entry : renderers_) {
    if (entry.renderer == nullptr) {
      continue;
    }
    if (&renderers_[kept] != &entry) {
      renderers_[kept] = std::move(entry);
    }
    ExtendGroupRuns(kept++);
  }
  renderers_.erase(renderers_.begin() + kept, renderers_.end());
  groupRunsStale_ = false;
}

void RenderSystem::Register(Camera& camera) {
  const bool listed = std::any_of(cameras_.begin(), cameras_.end(),
                                  [&camera](const CameraEntry& entry) { return entry.camera.Get() == &camera; });
  if (!listed) {
    cameras_.push_back({Ref<Camera>(camera), nextOrder_++});
  }
}

void RenderSystem::Unregister(const Camera& camera) {
  std::erase_if(cameras_,
                [&camera](const CameraEntry& entry) { return entry.camera.Get() == &camera || !entry.camera; });
}

void RenderSystem::DropGoneCameras() {
  std::erase_if(cameras_, [](const CameraEntry& entry) { return !entry.camera; });
}

void RenderSystem::AddLayer(DrawLayer& layer) {
  if (std::find(layers_.begin(), layers_.end(), &layer) == layers_.end()) {
    layers_.push_back(&layer);
  }
}

void RenderSystem::RemoveLayer(const DrawLayer& layer) { std::erase(layers_, &layer); }

Camera* RenderSystem::MainCamera() const {
  Camera* first = nullptr;
  for (const CameraEntry& entry : cameras_) {
    Camera* camera = entry.camera.Get();
    if (camera == nullptr) {
      continue;
    }
    if (camera->Object().Tag() == Camera::kMainCameraTag) {
      return camera;
    }
    first = first != nullptr ? first : camera;
  }
  return first;
}

void RenderSystem::RequestScreenshot(std::int64_t frame, std::string path) {
  screenshots_.push_back({frame, std::move(path)});
}

// ------------------------------------------------------------------------------------------ the frame

void RenderSystem::Present() {
  {
    const TimeSpent::Scope timed(visibilityTime_);
    DropGoneCameras();
    UpdateVisibility();
  }
  if (renderer_ != nullptr) {
    if (!drawOnlyScreenshots_ || ScreenshotDue()) {
      const TimeSpent::Scope timed(drawTime_);
      Draw(*renderer_);
    }
  } else {
    DropScreenshotsWithoutRenderer();
  }
}

void RenderSystem::UpdateVisibility() {
  CollectCameraViews();
  ++pass_;
  if (groupRunsStale_) {
    MeasureGroupRuns();
  }
  bool anyDropped = false;
  // Hooks may enable renderers (appended, looked at next frame) or disable them (seen next pass);
  // entries are addressed by index because appending may move them. A hook changes no entry's group
  // but the one being visited, so the stretches measured before the pass hold for what is ahead.
  inPass_ = true;
  for (const GroupRun& run : groupRuns_) {
    if (run.group != kNoGroup && PassesOver(run.group)) {
      continue;  // quiet and far from every camera: they were unseen and still are
    }
    for (std::uint32_t i = run.begin; i < run.end; ++i) {
      VisitEntry(i, anyDropped);
    }
  }
  inPass_ = false;
  FinishGroups();
  if (anyDropped) {
    DropGoneEntries();
  }
}

inline void RenderSystem::VisitEntry(std::size_t index, bool& anyDropped) {
  RendererEntry& entry = renderers_[index];
  const std::uint32_t group = entry.group;
  if (!entry.lifetime->alive) {
    entry.renderer = nullptr;  // destroyed: dropped without hooks
    LeaveGroup(group);
    anyDropped = true;
    return;
  }
  WorldRenderer& renderer = *entry.renderer;
  bool nowVisible = false;
  if (renderer.wanted_) {
    if (group != kNoGroup) {
      FollowMoveOutOfGroup(entry);
    }
    entry.bounds = renderer.CachedWorldBounds();
    nowVisible = SeenByAnyCamera(entry.bounds, renderer.layer);
  } else {
    entry.renderer = nullptr;
    renderer.listed_ = false;
    renderer.group_ = kNoGroup;
    LeaveGroup(group);
    anyDropped = true;
  }
  if (entry.group != kNoGroup) {
    GroupEntry& counted = groups_[entry.group];
    counted.nextBounds.Encapsulate(entry.bounds);
    counted.nextVisibleCount += nowVisible ? 1 : 0;
  }
  if (nowVisible != renderer.visible_) {
    renderer.visible_ = nowVisible;
    ++hooksCalled_;
    TellVisibility(renderer.Object(), nowVisible);  // may append to renderers_: `entry` is not used after
  }
}

void RenderSystem::CollectCameraViews() {
  views_.clear();
  nearViews_.clear();
  nearAnyView_ = WorldRect::Empty();
  for (const CameraEntry& entry : cameras_) {
    if (const Camera* camera = entry.camera.Get()) {
      const WorldRect area = camera->VisibleArea();
      views_.push_back({area, camera->cullingMask});
      nearViews_.push_back(area.Grown({area.Width() * 0.5f, area.Height() * 0.5f}));
      nearAnyView_.Encapsulate(nearViews_.back());
    }
  }
}

// Asked of every renderer looked at: a plain loop, as there are one or two views.
bool RenderSystem::SeenByAnyCamera(const WorldRect& bounds, int layer) const {
  for (const CameraView& view : views_) {
    if (MaskHasLayer(view.cullingMask, layer) && bounds.Intersects(view.area)) {
      return true;
    }
  }
  return false;
}

void RenderSystem::TellVisibility(SceneObject& object, bool visible) {
  // Indexes again on every step: a hook may add components to the object.
  for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
    Component& component = object.ComponentAt(i);
    if (!component.IsCreated() || !component.Enabled() || component.IsInert() || component.IsDestroying()) {
      continue;
    }
    GuardGameCode([&] {
      if (visible) {
        component.OnBecameVisible();
      } else {
        component.OnBecameInvisible();
      }
    });
  }
}

// -------------------------------------------------------------------------------------------- drawing

void RenderSystem::Draw(Renderer& renderer) {
  DrawCameras(renderer);
  DrawLayers(renderer);
  if (ScreenshotDue()) {
    TakeScreenshots(renderer);
  }
  renderer.EndFrame();
}

void RenderSystem::DrawCameras(Renderer& renderer) {
  cameraDraws_.clear();
  for (const CameraEntry& entry : cameras_) {
    if (Camera* camera = entry.camera.Get()) {
      cameraDraws_.push_back({!camera->targetTexture, camera->depth, entry.order, camera});
    }
  }
  std::sort(cameraDraws_.begin(), cameraDraws_.end(), [](const CameraDraw& a, const CameraDraw& b) {
    return std::tie(a.ontoScreen, a.depth, a.order) < std::tie(b.ontoScreen, b.depth, b.order);
  });

  bool screenCleared = false;
  for (const CameraDraw& draw : cameraDraws_) {
    const Camera& camera = *draw.camera;
    if (!draw.ontoScreen) {
      Texture* target = camera.targetTexture->TargetFor(renderer);
      if (target == nullptr) {
        continue;
      }
      renderer.SetTarget(target);
      renderer.BeginFrame(camera.backgroundColor);
      DrawCamera(renderer, camera,
                 camera.ViewFor({static_cast<float>(target->Width()), static_cast<float>(target->Height())}));
      renderer.SetTarget(nullptr);
      continue;
    }
    const Vector2 output{static_cast<float>(renderer.Width()), static_cast<float>(renderer.Height())};
    if (!screenCleared) {
      renderer.BeginFrame(camera.backgroundColor);
      screenCleared = true;
    } else {
      renderer.FillRect({0.0f, 0.0f, output.x, output.y}, camera.backgroundColor);
    }
    DrawCamera(renderer, camera, camera.ViewFor(output));
  }
  if (!screenCleared) {
    renderer.BeginFrame(kNoCameraBackground);
  }
}

void RenderSystem::DrawCamera(Renderer& renderer, const Camera& camera, const ViewTransform& view) {
  const WorldRect area = view.VisibleArea();
  drawList_.clear();
  for (const RendererEntry& entry : renderers_) {
    if (!entry.lifetime->alive) {
      continue;
    }
    WorldRenderer& candidate = *entry.renderer;
    if (candidate.wanted_ && candidate.visible_ && MaskHasLayer(camera.cullingMask, candidate.layer) &&
        entry.bounds.Intersects(area)) {
      drawList_.push_back({candidate.sortingOrder, entry.order, &candidate});
    }
  }
  std::sort(drawList_.begin(), drawList_.end(), [](const DrawItem& a, const DrawItem& b) {
    return std::tie(a.sortingOrder, a.order) < std::tie(b.sortingOrder, b.order);
  });
  for (const DrawItem& item : drawList_) {
    item.renderer->Draw(renderer, view);
  }
}

void RenderSystem::DrawLayers(Renderer& renderer) {
  layerDraws_.clear();
  for (std::size_t i = 0; i < layers_.size(); ++i) {
    layerDraws_.push_back({layers_[i]->DrawOrder(), i, layers_[i]});
  }
  std::sort(layerDraws_.begin(), layerDraws_.end(), [](const LayerDraw& a, const LayerDraw& b) {
    return std::tie(a.drawOrder, a.added) < std::tie(b.drawOrder, b.added);
  });
  for (const LayerDraw& draw : layerDraws_) {
    draw.layer->Draw(renderer);
  }
}

// ---------------------------------------------------------------------------------------- screenshots

bool RenderSystem::ScreenshotDue() const {
  const std::int64_t frame = Engine::Current().FrameCount();
  return std::any_of(screenshots_.begin(), screenshots_.end(),
                     [frame](const Screenshot& shot) { return shot.frame <= frame; });
}

void RenderSystem::TakeScreenshots(Renderer& renderer) {
  const std::int64_t frame = Engine::Current().FrameCount();
  const bool captured = renderer.Capture(capture_);
  for (const Screenshot& shot : screenshots_) {
    if (shot.frame > frame) {
      continue;
    }
    if (!captured) {
      Log::Error("Screenshot " + shot.path + " not taken: the frame could not be captured");
    } else if (WritePng(capture_, shot.path)) {
      Log::Info("Screenshot " + shot.path);
    } else {
      Log::Error("Screenshot " + shot.path + " not written");
    }
  }
  std::erase_if(screenshots_, [frame](const Screenshot& shot) { return shot.frame <= frame; });
}

void RenderSystem::DropScreenshotsWithoutRenderer() {
  if (!ScreenshotDue()) {
    return;
  }
  const std::int64_t frame = Engine::Current().FrameCount();
  for (const Screenshot& shot : screenshots_) {
    if (shot.frame <= frame) {
      Log::Error("Screenshot " + shot.path + " not taken: nothing draws in this run");
    }
  }
  std::erase_if(screenshots_, [frame](const Screenshot& shot) { return shot.frame <= frame; });
}

}  // namespace jg
