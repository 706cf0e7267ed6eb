#pragma once
// UISystem: plugs the UI into the frame. In the input step it tells the pointer's edges (the primary
// touch, else the primary mouse button) to the current pointer target, the scene's event system, which
// turns them into clicks; as a draw layer above the world it draws the canvases, lowest sortingOrder
// first. Canvases, event systems and buttons register themselves, so nothing searches the scene.
// Add it to the engine after the input system and before any UI is built.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/core/ref.h"
#include "platform/core/result.h"
#include "platform/render/renderer.h"
#include "platform/ui/pointer_target.h"

namespace jg {

class Button;
class Canvas;
struct Touch;

class UISystem : public EngineSystem, public DrawLayer {
 public:
  static constexpr int kDrawOrder = 100;

  void PollInput() override;
  int DrawOrder() const override { return kDrawOrder; }
  void Draw(Renderer& renderer) override;

  // The Button on the active object of that name, or nullptr. Scripted play-tests click by name.
  Button* FindButton(std::string_view objectName) const;
  // The named button when a player could press it now: active, interactable, its centre on the
  // screen and the top-most button there. Otherwise why not, naming it.
  Result<Button*> FindClickableButton(std::string_view objectName) const;
  // The most recently enabled event system that is still enabled, or nullptr.
  PointerTarget* CurrentPointerTarget() const;

  // Enabled canvases from the bottom up: by sortingOrder, equal orders in the order they were enabled.
  template <class Visit>
  void ForEachCanvasBottomUp(Visit&& visit) {
    SortCanvases();
    for (const CanvasEntry& entry : canvases_) {
      if (const Canvas* canvas = entry.canvas.Get()) {
        visit(*canvas);
      }
    }
  }

  // Registration, called by the components themselves.
  void AddCanvas(Canvas& canvas);
  void RemoveCanvas(const Canvas& canvas);
  void AddPointerTarget(PointerTarget& target);
  void RemovePointerTarget(const PointerTarget& target);
  void AddButton(Button& button);
  void RemoveButton(const Button& button);

 private:
  // Entries are Refs: a component freed without its disabled hook reads as empty and is dropped.
  struct CanvasEntry {
    Ref<Canvas> canvas;
    std::uint64_t enabledSequence;
  };

  void SortCanvases();
  static void FeedTouch(PointerTarget& target, const Touch& primary);
  static void FeedMouse(PointerTarget& target);

  std::vector<CanvasEntry> canvases_;
  std::uint64_t nextCanvasSequence_ = 0;
  // Raw, read every frame: an event system takes itself off when disabled and, failing that, when
  // it is freed.
  std::vector<PointerTarget*> pointerTargets_;
  std::vector<Ref<Button>> buttons_;
};

}  // namespace jg
