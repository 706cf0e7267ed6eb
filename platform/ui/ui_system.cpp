#include "platform/ui/ui_system.h"

#include <algorithm>

#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/canvas_walk.h"

namespace jg {
namespace {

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

}  // namespace

void UISystem::PollInput() {
  EventSystem* events = CurrentEventSystem();
  if (events == nullptr) {
    return;
  }
  const Vector2 pointer = Input::MousePosition().XY();
  if (Input::GetMouseButtonDown(0)) {
    events->PointerDown(pointer);
  }
  // A tap can press and release within one frame; the press above is then settled at once.
  if (Input::GetMouseButtonUp(0)) {
    events->PointerUp(pointer);
  } else if (Input::GetMouseButton(0)) {
    events->PointerHeld(pointer);
  }
}

void UISystem::Draw(Renderer& renderer) {
  CanvasPainter painter(renderer);
  ForEachCanvasBottomUp([&painter](const Canvas& canvas) { WalkCanvas(canvas, painter); });
}

Button* UISystem::FindButton(std::string_view objectName) const {
  for (const Ref<Button>& ref : buttons_) {
    Button* button = ref.Get();
    if (button == nullptr) {
      continue;
    }
    const SceneObject& object = button->Object();
    if (object.ActiveInHierarchy() && !object.IsDestroyRequested() && object.Name() == objectName) {
      return button;
    }
  }
  return nullptr;
}

EventSystem* UISystem::CurrentEventSystem() const { return eventSystems_.empty() ? nullptr : eventSystems_.back(); }

void UISystem::AddCanvas(Canvas& canvas) {
  RemoveCanvas(canvas);
  canvases_.push_back({Ref<Canvas>(canvas), nextCanvasSequence_++});
}

void UISystem::RemoveCanvas(const Canvas& canvas) {
  std::erase_if(canvases_, [&canvas](const CanvasEntry& entry) { return !entry.canvas || entry.canvas.Get() == &canvas; });
}

void UISystem::AddEventSystem(EventSystem& eventSystem) {
  RemoveEventSystem(eventSystem);
  eventSystems_.push_back(&eventSystem);
}

void UISystem::RemoveEventSystem(const EventSystem& eventSystem) { std::erase(eventSystems_, &eventSystem); }

void UISystem::AddButton(Button& button) {
  RemoveButton(button);
  buttons_.emplace_back(button);
}

void UISystem::RemoveButton(const Button& button) {
  std::erase_if(buttons_, [&button](const Ref<Button>& entry) { return !entry || entry.Get() == &button; });
}

void UISystem::SortCanvases() {
  std::erase_if(canvases_, [](const CanvasEntry& entry) { return !entry.canvas; });
  // A handful of canvases, nearly always in order already: sorting each use is cheaper than tracking
  // every change of a sortingOrder.
  std::sort(canvases_.begin(), canvases_.end(), [](const CanvasEntry& a, const CanvasEntry& b) {
    if (a.canvas->sortingOrder != b.canvas->sortingOrder) {
      return a.canvas->sortingOrder < b.canvas->sortingOrder;
    }
    return a.enabledSequence < b.enabledSequence;
  });
}

}  // namespace jg
