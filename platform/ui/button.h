#pragma once
// Button: runs onClick when the primary button is pressed and released on it while it is interactable.
// Its target graphic (the UIImage on its object unless another is set) shows the state: darker while
// held down over it, greyed and faded while not interactable.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_event.h"
#include "platform/core/vector.h"

namespace jg {

class UIGraphic;

class Button : public Component {
 public:
  // Multipliers over the target graphic's own colour.
  static constexpr Color kNormalLook{1.0f, 1.0f, 1.0f, 1.0f};
  static constexpr Color kPressedLook{0.7f, 0.7f, 0.7f, 1.0f};
  static constexpr Color kDisabledLook{0.55f, 0.55f, 0.55f, 0.6f};

  SceneEvent<> onClick;

  bool Interactable() const { return interactable_; }
  void SetInteractable(bool interactable);

  UIGraphic* TargetGraphic() const;
  // nullptr goes back to the UIImage on this object.
  void SetTargetGraphic(UIGraphic* graphic);

  bool IsHeldDown() const { return heldDown_; }
  // Middle of its rectangle in screen pixels: where a scripted tap lands.
  Vector2 ScreenCenter() const;

  void OnCreate() override;
  void OnDestroyed() override;
  void OnEnabled() override { ApplyLook(); }
  void OnDisabled() override;

 private:
  friend class EventSystem;

  void SetHeldDown(bool heldDown);
  // Runs the click actions if the button can take a click now.
  void Click();
  Color CurrentLook() const;
  void ApplyLook();

  bool interactable_ = true;
  bool heldDown_ = false;
  bool hasChosenTarget_ = false;
  Ref<UIGraphic> chosenTarget_;
};

}  // namespace jg
