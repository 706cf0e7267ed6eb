/*
 * Connects the registered canvases, buttons and pointer targets to the frame. PollInput forwards
 * the primary touch or the mouse to the newest pointer target, and Draw paints the canvases from
 * the bottom up through a CanvasPainter. FindClickableButton combines a button's own state with
 * the target's hit test to explain why a click would fail. Registering something again first takes
 * out its old entry, so the lists hold no duplicates and their order tells which came last.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>

#include "platform/core/screen.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_walk.h"

namespace jg {
namespace {

// Does the drawing for WalkCanvas: graphics outside the current clip area are skipped, and masks
// go straight to the renderer's clip stack. Each PushMask therefore needs its PopMask, or the clip
// would stay on for what is drawn later.
class CanvasPainter {
 public:
  explicit CanvasPainter(Renderer& renderer) : renderer_(renderer) {}

  void Graphic(UIGraphic& graphic, const LayoutFrame& frame, const ClipArea& clip) {
    if (clip.Overlaps(frame.rect)) {
      graphic.Draw(renderer_, frame);
    }
  }
  void PushMask(const ScreenRect& visibleArea) { renderer_.PushClip(visibleArea); }
  void PopMask() { renderer_.PopClip(); }

 private:
  Renderer& renderer_;
};

// The far edges are outside: on a screen 1080 wide, x = 1079.5 counts and x = 1080 does not.
bool CentreOnScreen(Vector2 centre) {
  return centre.x >= 0.0f && centre.y >= 0.0f && centre.x < static_cast<float>(Screen::Width()) &&
         centre.y < static_cast<float>(Screen::Height());
}

}  // namespace

void UISystem::PollInput() {
  PointerTarget* target = CurrentPointerTarget();
  if (target == nullptr) {
    return;
  }
  // The finger presses buttons as the mouse does; while one is down the mouse is not read, as in the
  // game's own input.
  if (Input::TouchCount() > 0) {
    FeedTouch(*target, Input::GetTouch(0));
  } else {
    FeedMouse(*target);
  }
}

// Each phase leads to exactly one call. A canceled touch gets no PointerUp, so the target can drop
// the press without a click.
void UISystem::FeedTouch(PointerTarget& target, const Touch& primary) {
  switch (primary.phase) {
    case TouchPhase::Began: target.PointerDown(primary.position); break;
    case TouchPhase::Moved:
    case TouchPhase::Stationary: target.PointerHeld(primary.position); break;
    case TouchPhase::Ended: target.PointerUp(primary.position); break;
    case TouchPhase::Canceled: target.PointerCanceled(); break;
  }
}

void UISystem::FeedMouse(PointerTarget& target) {
  const Vector2 pointer = Input::MousePosition().XY();
  if (Input::GetMouseButtonDown(0)) {
    target.PointerDown(pointer);
  }
  // A tap can press and release within one frame; the press above is then settled at once.
  if (Input::GetMouseButtonUp(0)) {
    // The release rules out the hold below, so a target never gets PointerHeld after PointerUp in
    // the same frame.
    target.PointerUp(pointer);
  } else if (Input::GetMouseButton(0)) {
    target.PointerHeld(pointer);
  }
}

void UISystem::Draw(Renderer& renderer) {
  CanvasPainter painter(renderer);
  // Painting must not register or remove canvases, because the loop runs directly over canvases_.
  ForEachCanvasBottomUp([&painter](const Canvas& canvas) { WalkCanvas(canvas, painter); });
}

Button* UISystem::FindButton(std::string_view objectName) const {
  for (const Ref<Button>& ref : buttons_) {
    Button* button = ref.Get();
    if (button == nullptr) {
      continue;
    }
    const SceneObject& object = button->Object();
    // Objects waiting to be destroyed are passed over, so a replacement with the same name can be
    // found. A disabled or non-interactable button still matches; FindClickableButton tells those
    // cases apart.
    if (object.ActiveInHierarchy() && !object.IsDestroyRequested() && object.Name() == objectName) {
      return button;
    }
  }
  return nullptr;
}

Result<Button*> UISystem::FindClickableButton(std::string_view objectName) const {
  const std::string named = "'" + std::string(objectName) + "'";
  Button* button = FindButton(objectName);
  if (button == nullptr) {
    return Failure{"no active button named " + named};
  }
  if (!button->IsActiveAndEnabled()) {
    return Failure{named + " is disabled"};
  }
  if (!button->Interactable()) {
    return Failure{named + " is not interactable"};
  }
  const Vector2 centre = button->ScreenCenter();
  if (!CentreOnScreen(centre)) {
    return Failure{named + " is off screen"};
  }
  const PointerTarget* events = CurrentPointerTarget();
  if (events == nullptr) {
    return Failure{"no event system takes clicks for " + named};
  }
  // Has to be this very button: both nullptr and another button at that point count as covered.
  if (events->ButtonAt(centre) != button) {
    return Failure{named + " is hidden or covered at its centre"};
  }
  return button;
}

PointerTarget* UISystem::CurrentPointerTarget() const {
  // The last one registered wins, and when it leaves, the one registered before it takes over
  // again.
  return pointerTargets_.empty() ? nullptr : pointerTargets_.back();
}

void UISystem::AddCanvas(Canvas& canvas) {
  // A canvas enabled again gets a new sequence number and so moves above others with the same
  // sortingOrder.
  RemoveCanvas(canvas);
  canvases_.push_back({Ref<Canvas>(canvas), nextCanvasSequence_++});
}

void UISystem::RemoveCanvas(const Canvas& canvas) {
  std::erase_if(canvases_,
                [&canvas](const CanvasEntry& entry) { return !entry.canvas || entry.canvas.Get() == &canvas; });
}

void UISystem::AddPointerTarget(PointerTarget& target) {
  RemovePointerTarget(target);
  pointerTargets_.push_back(&target);
}

void UISystem::RemovePointerTarget(const PointerTarget& target) { std::erase(pointerTargets_, &target); }

void UISystem::AddButton(Button& button) {
  RemoveButton(button);
  buttons_.emplace_back(button);
}

void UISystem::RemoveButton(const Button& button) {
  // Empty Refs are swept out as well, so entries of freed buttons go whenever any button is added
  // or removed.
  std::erase_if(buttons_, [&button](const Ref<Button>& entry) { return !entry || entry.Get() == &button; });
}

void UISystem::SortCanvases() {
  // Must come before the sort, whose comparison dereferences both Refs.
  std::erase_if(canvases_, [](const CanvasEntry& entry) { return !entry.canvas; });
  // A handful of canvases, nearly always in order already: sorting each use is cheaper than tracking
  // every change of a sortingOrder.
  std::sort(canvases_.begin(), canvases_.end(), [](const CanvasEntry& a, const CanvasEntry& b) {
    // Orders 5, 0, 5 with sequences 3, 7, 1 sort to 0/7, 5/1, 5/3. Sequences are unique, so no two
    // entries tie and the unstable std::sort still gives a fixed order.
    if (a.canvas->sortingOrder != b.canvas->sortingOrder) {
      return a.canvas->sortingOrder < b.canvas->sortingOrder;
    }
    return a.enabledSequence < b.enabledSequence;
  });
}

}  // namespace jg
