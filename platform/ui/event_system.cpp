/*
 * Finds which UI elements lie under a point and turns pointer presses into button clicks. Hit
 * tests walk the canvases from bottom to top with a small visitor, using the same walk as drawing.
 * The pointer calls share pressed_: a press stores the button, holding updates its look, and a
 * release clicks it only if the pointer is still over it.
 */
#include "platform/ui/event_system.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_walk.h"
#include "platform/ui/ui_system.h"

namespace jg {
namespace {

// The rectangle is the one the walk has just laid out, and clip already combines the masks above
// the element, which is why the visitors below ignore PushMask and PopMask.
bool IsHit(const UIGraphic& graphic, const LayoutFrame& frame, const ClipArea& clip, Vector2 point) {
  const ScreenRect& rect = frame.rect;
  return graphic.raycastTarget && rect.width > 0.0f && rect.height > 0.0f && rect.Contains(point) && clip.Shows(point);
}

// Walks in drawing order, so the last hit is the top-most one.
class TopmostHit {
 public:
  explicit TopmostHit(Vector2 point) : point_(point) {}

  void Graphic(UIGraphic& graphic, const LayoutFrame& frame, const ClipArea& clip) {
    if (IsHit(graphic, frame, clip, point_)) {
      // Each later hit replaces the earlier one, so no list is needed.
      hit_ = &graphic.Object();
    }
  }
  void PushMask(const ScreenRect& /*visibleArea*/) {}
  void PopMask() {}
  SceneObject* Hit() const { return hit_; }

 private:
  Vector2 point_;
  SceneObject* hit_ = nullptr;
};

// Collects bottom-most first.
class AllHits {
 public:
  AllHits(Vector2 point, std::vector<SceneObject*>& hits) : point_(point), hits_(hits) {}

  void Graphic(UIGraphic& graphic, const LayoutFrame& frame, const ClipArea& clip) {
    if (IsHit(graphic, frame, clip, point_)) {
      hits_.push_back(&graphic.Object());
    }
  }
  void PushMask(const ScreenRect& /*visibleArea*/) {}
  void PopMask() {}

 private:
  Vector2 point_;
  std::vector<SceneObject*>& hits_;
};

template <class Visitor>
void WalkAllCanvases(Engine& engine, Visitor& visitor) {
  // Without a UI system nothing is visited, and the hit tests report no hit.
  if (UISystem* ui = engine.GetSystem<UISystem>()) {
    ui->ForEachCanvasBottomUp([&visitor](const Canvas& canvas) { WalkCanvas(canvas, visitor); });
  }
}

}  // namespace

EventSystem::~EventSystem() {
  // Teardown has normally taken it off already (OnDisabled); this covers being freed any other way.
  const Engine* engine = Engine::CurrentOrNull();
  if (UISystem* ui = engine != nullptr ? engine->GetSystem<UISystem>() : nullptr) {
    ui->RemovePointerTarget(*this);
  }
}

EventSystem* EventSystem::Current() {
  const Engine* engine = Engine::CurrentOrNull();
  const UISystem* ui = engine != nullptr ? engine->GetSystem<UISystem>() : nullptr;
  // The cast gives nullptr when the current pointer target is some other kind of PointerTarget.
  return ui != nullptr ? dynamic_cast<EventSystem*>(ui->CurrentPointerTarget()) : nullptr;
}

std::vector<SceneObject*> EventSystem::RaycastAll(Vector2 screenPoint) const {
  std::vector<SceneObject*> hits;
  AllHits collector(screenPoint, hits);
  WalkAllCanvases(GetEngine(), collector);
  // The walk collected them bottom-most first, while callers expect the top-most at the front.
  std::reverse(hits.begin(), hits.end());
  return hits;
}

SceneObject* EventSystem::RaycastTopmost(Vector2 screenPoint) const {
  TopmostHit finder(screenPoint);
  WalkAllCanvases(GetEngine(), finder);
  return finder.Hit();
}

Button* EventSystem::ButtonAt(Vector2 screenPoint) const {
  // A button that is not interactable still takes the press, so it never falls through to one behind.
  for (SceneObject* object = RaycastTopmost(screenPoint); object != nullptr; object = object->Parent()) {
    // Climbing the parents lets a label inside a button count as the button. A disabled Button is
    // passed over and the climb goes on to one further up.
    if (Button* button = object->GetComponent<Button>(); button != nullptr && button->IsActiveAndEnabled()) {
      return button;
    }
  }
  return nullptr;
}

void EventSystem::PointerDown(Vector2 screenPoint) {
  // A second press without a release in between must not leave the first button held down.
  LetGoOfPressed();
  pressed_ = Ref<Button>(ButtonAt(screenPoint));
  if (Button* button = pressed_.Get()) {
    button->SetHeldDown(true);
  }
}

void EventSystem::PointerHeld(Vector2 screenPoint) {
  // Sliding off a held button lifts its pressed look; sliding back brings it back.
  if (Button* button = pressed_.Get()) {
    // The hit test is repeated on each call, so another element moving over the button also lifts
    // its pressed look.
    button->SetHeldDown(ButtonAt(screenPoint) == button);
  }
}

void EventSystem::PointerUp(Vector2 screenPoint) {
  // Read before LetGoOfPressed, which empties the reference.
  Button* pressed = pressed_.Get();
  // Letting go before the click means the actions run with the button no longer held and
  // PressedButton() already nullptr.
  LetGoOfPressed();
  if (pressed != nullptr && ButtonAt(screenPoint) == pressed) {
    pressed->Click();
  }
}

void EventSystem::PointerCanceled() { LetGoOfPressed(); }

void EventSystem::OnEnabled() {
  if (UISystem* ui = GetEngine().GetSystem<UISystem>()) {
    ui->AddPointerTarget(*this);
  }
}

void EventSystem::OnDisabled() {
  // Once removed as a pointer target this may get no release, so the press is ended here without a
  // click.
  LetGoOfPressed();
  if (UISystem* ui = GetEngine().GetSystem<UISystem>()) {
    ui->RemovePointerTarget(*this);
  }
}

void EventSystem::LetGoOfPressed() {
  if (Button* button = pressed_.Get()) {
    button->SetHeldDown(false);
  }
  pressed_.Reset();
}

}  // namespace jg
