// An unchanged screen allocates nothing per frame; this file gives the UI test program its counting
// allocator.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <new>

#include "platform/render/sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/ui_text.h"
#include "tests/platform/ui/ui_fixture.h"
#include "tests/support/allocation_counter.h"

namespace jg {
namespace {

using testing::AllocationCount;

class SteadyFrameTest : public testing::UITest {};

TEST_F(SteadyFrameTest, AnUnchangedScreenAllocatesNothingPerFrame) {
  AddEventSystem();
  auto pixels = std::make_shared<Image>(Image{2, 2, std::vector<std::uint8_t>(16, 255)});
  SceneObject& panel = Place(*canvas, "panel", {540, 960}, {800, 1200});
  panel.AddComponent<UIImage>(std::make_shared<const Sprite>(pixels));
  panel.AddComponent<RectMask>().SetPadding(20, 20, 20, 20);
  Place(panel, "title", {400, 1100}, {700, 150})
      .AddComponent<UIText>("A title long enough to wrap over more than one line of the panel", 60);
  SceneObject& play = Box(panel, "play", {400, 200}, {400, 150});
  play.AddComponent<Button>();
  Place(play, "play label", {200, 75}, {400, 150}).AddComponent<UIText>("Play");

  // Hold the primary button down on the play button, as during a long press.
  const Vector2 onPlay = play.GetComponent<Button>()->ScreenCenter();
  Press(onPlay);
  ASSERT_TRUE(play.GetComponent<Button>()->IsHeldDown());
  for (int frame = 0; frame < 3; ++frame) {
    DrawFrame();
  }

  const AllocationCount allocations;
  for (int frame = 0; frame < 10; ++frame) {
    Input::State().BeginFrame();
    ui.PollInput();
    DrawFrame();
  }
  EXPECT_EQ(allocations.Counted(), 0);
  EXPECT_FALSE(renderer.calls.empty()) << "the frames did draw";
}

}  // namespace
}  // namespace jg
