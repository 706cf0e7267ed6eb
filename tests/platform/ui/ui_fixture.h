#pragma once
// A headless engine with the UI system, a scripted mouse in front of it, one canvas and helpers that
// place elements in reference units.

#include <optional>
#include <string>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/core/screen.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_system.h"
#include "tests/platform/ui/recording_renderer.h"
#include "tests/support/engine_fixture.h"

namespace jg::testing {

// Writes the primary button into Input::State() at the start of the frame, as an input source would.
class ScriptedMouse : public EngineSystem {
 public:
  void PressAt(Vector2 point) { press_ = point; }
  void MoveTo(Vector2 point) { move_ = point; }
  void ReleaseAt(Vector2 point) { release_ = point; }
  // The primary finger in the next frame.
  void TouchAt(Vector2 point, TouchPhase phase) { touch_ = Touch{0, point, phase}; }

  void PollInput() override {
    InputState& state = Input::State();
    state.BeginFrame();
    if (press_) {
      state.mousePosition = *press_;
      state.mousePressedThisFrame = true;
      state.mouseHeld = true;
    }
    if (move_) {
      state.mousePosition = *move_;
    }
    if (release_) {
      state.mousePosition = *release_;
      state.mouseReleasedThisFrame = true;
      state.mouseHeld = false;
    }
    if (touch_) {
      state.touches.push_back(*touch_);
    }
    press_.reset();
    move_.reset();
    release_.reset();
    touch_.reset();
  }

 private:
  std::optional<Touch> touch_;
  std::optional<Vector2> press_;
  std::optional<Vector2> move_;
  std::optional<Vector2> release_;
};

class UITest : public EngineTest {
 protected:
  UITest() : mouse(engine.AddSystem<ScriptedMouse>()), ui(engine.AddSystem<UISystem>()) {
    canvas = &engine.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
  }
  static SceneObject& AddCanvas(Engine& engine, const std::string& name, int sortingOrder) {
    SceneObject& object = engine.CreateObject(name);
    object.AddComponent<Canvas>().sortingOrder = sortingOrder;
    return object;
  }

  // An element pinned to its parent's bottom-left corner, centred at `center` reference units from it.
  static SceneObject& Place(SceneObject& parent, const std::string& name, Vector2 center, Vector2 size) {
    SceneObject& object = parent.CreateChild(name);
    RectTransform& rect = object.AddComponent<RectTransform>();
    rect.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    rect.sizeDelta = size;
    rect.SetAnchoredPosition(center);
    return object;
  }

  // The same with a plain colour rectangle on it.
  static SceneObject& Box(SceneObject& parent, const std::string& name, Vector2 center, Vector2 size,
                          Color color = {}) {
    SceneObject& object = Place(parent, name, center, size);
    object.AddComponent<UIImage>(color);
    return object;
  }

  void AddEventSystem() { engine.CreateObject("EventSystem").AddComponent<EventSystem>(); }

  static std::vector<std::string> NamesOf(const std::vector<SceneObject*>& objects) {
    std::vector<std::string> names;
    for (const SceneObject* object : objects) names.push_back(object->Name());
    return names;
  }

  std::vector<std::string> HitsAt(Vector2 point) const { return NamesOf(EventSystem::Current()->RaycastAll(point)); }

  void DrawFrame() {
    renderer.calls.clear();
    ui.Draw(renderer);
  }

  void Press(Vector2 point) {
    mouse.PressAt(point);
    engine.RunFrame(kFrame);
  }
  void MoveHeld(Vector2 point) {
    mouse.MoveTo(point);
    engine.RunFrame(kFrame);
  }
  void Release(Vector2 point) {
    mouse.ReleaseAt(point);
    engine.RunFrame(kFrame);
  }
  void Finger(Vector2 point, TouchPhase phase) {
    mouse.TouchAt(point, phase);
    engine.RunFrame(kFrame);
  }

  ScriptedMouse& mouse;
  UISystem& ui;
  RecordingRenderer renderer;
  SceneObject* canvas = nullptr;
};

}  // namespace jg::testing
