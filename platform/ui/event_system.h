#pragma once
// EventSystem: the scene's pointer hit test and click routing. One per scene; without one the UI takes
// no pointer input and EventSystem::Current() is nullptr.
//
// An element is hit when its object is active, it has an enabled UIImage, UIRawImage or UIText with
// raycastTarget on, and the point lies in its rectangle and inside every mask above it. Later siblings
// and children lie on top of earlier ones and of their parents; canvases with a higher sortingOrder
// lie on top of lower ones.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/vector.h"
#include "platform/ui/pointer_target.h"

namespace jg {

class Button;
class SceneObject;

class EventSystem : public Component, public PointerTarget {
 public:
  ~EventSystem() override;

  static EventSystem* Current();

  // Every element under the point, top-most first.
  std::vector<SceneObject*> RaycastAll(Vector2 screenPoint) const;
  // The top-most element under the point, or nullptr; allocates nothing.
  SceneObject* RaycastTopmost(Vector2 screenPoint) const;
  // The enabled Button on or above the top-most element under the point, or nullptr.
  Button* ButtonAt(Vector2 screenPoint) const override;

  // The button the pointer went down on, while it is held.
  Button* PressedButton() const { return pressed_.Get(); }

  // The pointer's edges (the primary touch, else the primary mouse button), told by the UI system in
  // the input step.
  void PointerDown(Vector2 screenPoint) override;
  void PointerHeld(Vector2 screenPoint) override;
  void PointerUp(Vector2 screenPoint) override;
  // The press ends without a click: the finger was taken away (the app lost the screen).
  void PointerCanceled() override;

  void OnEnabled() override;
  void OnDisabled() override;

 private:
  void LetGoOfPressed();

  Ref<Button> pressed_;
};

}  // namespace jg
