// The boot scene's small components: the spinner's step, the frame-rate label, DontDestroy, and a
// loader without a publishing root.

#include <gtest/gtest.h>

#include <cmath>

#include "game/flow/dont_destroy.h"
#include "game/flow/game_loader.h"
#include "game/flow/rotating_loading_spinner.h"
#include "game/flow/show_fps.h"
#include "platform/ui/ui_text.h"
#include "tests/support/engine_fixture.h"

namespace jg {
namespace {

class BootHelpersTest : public testing::EngineTest {};

// The turn is counted in frames, not seconds: 60 frames of 1/60 s give 60 degrees, while 30 frames
// of 1/30 s give 30 over the same second.
TEST_F(BootHelpersTest, TheSpinnerTurnsOneDegreePerFrameWhateverTheFrameRate) {
  const struct {
    float frameSeconds;
    int framesInASecond;
  } rates[] = {{1.0f / 60.0f, 60}, {1.0f / 30.0f, 30}};
  for (const auto& rate : rates) {
    SceneObject& spinner = engine.CreateObject("LoadingSpinner");
    spinner.AddComponent<RotatingLoadingSpinner>();
    RunFrames(rate.framesInASecond, rate.frameSeconds);
    EXPECT_FLOAT_EQ(spinner.LocalRotation(), static_cast<float>(rate.framesInASecond)) << "degrees in one second";
    // The extra frame lets the destroy request take effect before the next rate creates its own
    // spinner.
    engine.Destroy(spinner);
    RunFrames(1);
  }
}

TEST_F(BootHelpersTest, TheFrameRateLabelSettlesOnSixtyAfterShowingSixHundredFirst) {
  SceneObject& label = engine.CreateObject("FPS");
  UIText& text = label.AddComponent<UIText>();
  label.AddComponent<showFPS>().fpsText = text;
  RunFrames(1);
  EXPECT_EQ(text.Text(), "600");
  // The figure starts at 600 and approaches 60 gradually. After 10 more frames it must still be
  // above 60, and 300 further frames are enough for the rounded text to read exactly 60.
  RunFrames(10);
  EXPECT_GT(std::stof(text.Text()), 60.0f) << "still settling";
  RunFrames(300);
  EXPECT_EQ(text.Text(), "60");
}

TEST_F(BootHelpersTest, DontDestroyKeepsItsObjectAcrossASceneLoad) {
  engine.RegisterScene("Next", [](Scene&) {});
  engine.CreateObject("Kept").AddComponent<DontDestroy>();
  // The plain object is the control: its absence afterwards proves that the load really clears the
  // old scene.
  engine.CreateObject("Dropped");
  RunFrames(1);
  engine.LoadScene("Next");
  EXPECT_NE(engine.Find("Kept"), nullptr);
  EXPECT_EQ(engine.Find("Dropped"), nullptr);
}

TEST_F(BootHelpersTest, ALoaderWithoutThePublishingRootStaysInert) {
  GameLoader& loader = engine.CreateObject("GameLoader").AddComponent<GameLoader>();
  // The missing object is logged as an exception and does not escape the frame loop. The loader
  // merely goes inert, and a second frame must not change that.
  RunFrames(2);
  EXPECT_TRUE(loader.IsInert());
  EXPECT_TRUE(log.Contains(LogLevel::Exception, "Missing game object QelManager"));
}

}  // namespace
}  // namespace jg
