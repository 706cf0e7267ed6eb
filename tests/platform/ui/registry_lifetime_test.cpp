// The UI system's lists of canvases, event systems and buttons never outlive what they list.

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/setup_error.h"
#include "platform/ui/button.h"
#include "tests/platform/ui/ui_fixture.h"

namespace jg {
namespace {

// A canvas whose first-frame set-up fails: it had its OnEnabled (and registered) before going inert.
class BrokenCanvas : public Canvas {
 public:
  void OnFirstFrame() override { throw MissingComponentError("canvas set-up failed"); }
};

class RegistryLifetimeTest : public testing::UITest {
 protected:
  std::vector<const Canvas*> ListedCanvases() {
    std::vector<const Canvas*> listed;
    ui.ForEachCanvasBottomUp([&listed](const Canvas& each) { listed.push_back(&each); });
    return listed;
  }
};

TEST_F(RegistryLifetimeTest, InertCanvasLeavesTheListWhenItsObjectGoes) {
  SceneObject& object = engine.CreateObject("broken canvas");
  const BrokenCanvas& broken = object.AddComponent<BrokenCanvas>();
  RunFrames(1);
  ASSERT_TRUE(broken.IsInert());
  EXPECT_EQ(ListedCanvases().size(), 2u);

  engine.Destroy(object);
  RunFrames(2);  // drawing and hit tests walk the list every frame
  EXPECT_EQ(ListedCanvases(), (std::vector<const Canvas*>{canvas->GetComponent<Canvas>()}));
}

TEST_F(RegistryLifetimeTest, EventSystemAndButtonGoWithTheirObjects) {
  SceneObject& events = engine.CreateObject("EventSystem");
  EventSystem& eventSystem = events.AddComponent<EventSystem>();
  SceneObject& button = Place(*canvas, "OkButton", {540, 960}, {200, 100});
  button.AddComponent<UIImage>();
  button.AddComponent<Button>();
  EXPECT_EQ(EventSystem::Current(), &eventSystem);
  EXPECT_NE(ui.FindButton("OkButton"), nullptr);

  engine.Destroy(events);
  engine.Destroy(button);
  RunFrames(1);
  EXPECT_EQ(EventSystem::Current(), nullptr);
  EXPECT_EQ(ui.FindButton("OkButton"), nullptr);
}

}  // namespace
}  // namespace jg
