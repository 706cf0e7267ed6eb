/*
 * Checks pictures on their way to disk: first the PNG functions alone, then screenshots requested
 * from the render system. A request names a frame number and a path, waits while frames run, and
 * is used up when its frame comes, with the outcome written to the log. The tests therefore
 * request first, run frames, and then look at the files, the log and whether pictures are still
 * wanted. Files that should be written go to a scratch folder that lives as long as its test.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/render/offscreen_renderer.h"
#include "platform/render/png_file.h"
#include "tests/platform/render/render_fixture.h"

namespace jg {
namespace {

namespace fs = std::filesystem;
using testing::kBlue;
using testing::kRed;
using testing::PixelAt;

// A folder of its own for each test, removed afterwards.
class ScratchFolder {
 public:
  // The process id and test name keep parallel runs and other tests out of this folder. A test
  // must be running when this is built, because current_test_info() is null otherwise.
  ScratchFolder()
      : path_(fs::temp_directory_path() / ("jg_render_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    fs::create_directories(path_);
  }
  ~ScratchFolder() {
    // With an error code, remove_all reports a failed removal here instead of throwing out of the
    // destructor.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  // A copy would remove the same folder a second time, or while the other still uses it.
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  fs::path path_;
};

TEST(PngFileTest, WrittenImagesReadBackByteForByte) {
  const ScratchFolder folder;
  Image image;
  image.width = 3;
  image.height = 2;
  // Six RGBA pixels with alpha from 0 to 255. The third is blue with alpha 0, so the round trip
  // must keep colour even where nothing shows.
  image.rgba = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 255};

  ASSERT_TRUE(WritePng(image, folder.File("tiny.png")));
  const std::optional<Image> back = ReadPng(folder.File("tiny.png"));

  ASSERT_TRUE(back);
  EXPECT_EQ(back->width, 3);
  EXPECT_EQ(back->height, 2);
  EXPECT_EQ(back->rgba, image.rgba);
}

TEST(PngFileTest, FailuresAreReportedNotThrown) {
  testing::LogCapture log;
  EXPECT_FALSE(WritePng(*testing::SolidImage(2, 2, {}), "/nonexistent-folder/shot.png"));
  EXPECT_FALSE(WritePng(Image{}, "/tmp/never.png"));
  EXPECT_FALSE(ReadPng("/nonexistent-folder/shot.png"));
  // One entry for each failed call: a missing folder, an empty image and a missing file.
  EXPECT_EQ(log.entries.size(), 3u);
}

class ScreenshotTest : public testing::RenderTest {
 protected:
  ScratchFolder folder;
};

TEST_F(ScreenshotTest, TheRequestedFrameIsWrittenAndReadsBack) {
  OffscreenRenderer renderer(kScreenWidth, kScreenHeight);
  system.SetRenderer(&renderer);
  AddCamera().GetComponent<Camera>()->backgroundColor = {0.0f, 0.0f, 1.0f, 1.0f};
  SpriteRenderer& sprite = AddSprite("box", {}, {1.0f, 0.0f, 0.0f, 1.0f});
  const std::string path = folder.File("frame3.png");
  system.RequestScreenshot(3, path);
  EXPECT_TRUE(system.PicturesWanted());

  RunFrames(2);
  // Frames count from one, so a request for frame 3 has produced nothing after two.
  EXPECT_FALSE(fs::exists(path));
  RunFrames(1);
  // At x = 100 the box is far outside the 5.625 units in view, so a later overwrite would turn the
  // centre blue.
  sprite.Object().SetPosition({100.0f, 0.0f});  // later frames must not overwrite it
  RunFrames(2);

  EXPECT_FALSE(system.PicturesWanted());
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Screenshot " + path));
  const std::optional<Image> shot = ReadPng(path);
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->width, kScreenWidth);
  EXPECT_EQ(shot->height, kScreenHeight);
  EXPECT_EQ(PixelAt(*shot, kScreenWidth / 2, kScreenHeight / 2), kRed);
  EXPECT_EQ(PixelAt(*shot, 2, 2), kBlue);
}

TEST_F(ScreenshotTest, SeveralShotsOfOneFrameAndOneAlreadyPast) {
  OffscreenRenderer renderer(kScreenWidth, kScreenHeight);
  system.SetRenderer(&renderer);
  AddCamera();
  RunFrames(3);
  system.RequestScreenshot(1, folder.File("late.png"));
  system.RequestScreenshot(4, folder.File("a.png"));
  system.RequestScreenshot(4, folder.File("b.png"));
  system.RequestScreenshot(9, folder.File("later.png"));
  // This is frame 4. It also delivers the shot asked for frame 1, which had already passed, while
  // the one for frame 9 stays pending.
  RunFrames(1);

  EXPECT_TRUE(fs::exists(folder.File("late.png")));
  EXPECT_TRUE(fs::exists(folder.File("a.png")));
  EXPECT_TRUE(fs::exists(folder.File("b.png")));
  EXPECT_FALSE(fs::exists(folder.File("later.png")));
  EXPECT_TRUE(system.PicturesWanted());
}

// A draw layer that only counts the frames drawn.
class FrameCounter final : public DrawLayer {
 public:
  int DrawOrder() const override { return 0; }
  void Draw(Renderer&) override { ++drawn; }
  int drawn = 0;
};

TEST_F(ScreenshotTest, DrawingOnlyScreenshotsDrawsTheCapturedFramesAloneAndStillTellsVisibility) {
  const struct {
    bool onlyScreenshots;
    int drawn;
  } cases[] = {{false, 10}, {true, 2}};
  // Both rounds share one engine. Ten frames hold two requested shots, so the layer is drawn ten
  // times normally and twice when only screenshots are drawn.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.onlyScreenshots);
    OffscreenRenderer renderer(kScreenWidth, kScreenHeight);
    FrameCounter counter;
    system.SetRenderer(&renderer);
    system.SetDrawOnlyScreenshots(c.onlyScreenshots);
    system.AddLayer(counter);
    SceneObject& camera = AddCamera();
    camera.GetComponent<Camera>()->backgroundColor = {0.0f, 0.0f, 1.0f, 1.0f};
    SpriteRenderer& sprite = AddSprite("box", {}, {1.0f, 0.0f, 0.0f, 1.0f});
    sprite.Object().AddComponent<testing::VisibilityRecorder>(journal, "box");
    const std::string first = folder.File("first.png");
    const std::string second = folder.File("second.png");
    // Counted from the current frame, because the second round starts after the frames of the
    // first.
    system.RequestScreenshot(engine.FrameCount() + 4, first);
    system.RequestScreenshot(engine.FrameCount() + 9, second);
    // Drops entries left by the previous round, so that only this round's visibility change is
    // compared.
    journal.clear();

    RunFrames(10);

    EXPECT_EQ(counter.drawn, c.drawn);
    EXPECT_EQ(journal, std::vector<std::string>{"box:visible"}) << "the visibility pass runs every frame";
    for (const std::string& path : {first, second}) {
      const std::optional<Image> shot = ReadPng(path);
      ASSERT_TRUE(shot) << path;
      EXPECT_EQ(PixelAt(*shot, kScreenWidth / 2, kScreenHeight / 2), kRed);
      EXPECT_EQ(PixelAt(*shot, 2, 2), kBlue);
    }
    // The counter and renderer die with this round but the system lives on, so both are detached
    // before the scope ends.
    system.RemoveLayer(counter);
    engine.Destroy(camera);
    engine.Destroy(sprite.Object());
    RunFrames(1);
    system.SetRenderer(nullptr);
  }
}

TEST_F(ScreenshotTest, AnUnwritablePathIsLoggedAsAnError) {
  OffscreenRenderer renderer(kScreenWidth, kScreenHeight);
  system.SetRenderer(&renderer);
  system.RequestScreenshot(1, "/nonexistent-folder/shot.png");
  RunFrames(1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "/nonexistent-folder/shot.png"));
  EXPECT_FALSE(log.Contains(LogLevel::Info, "Screenshot"));
  // A failed write uses up the request too; it is not tried again on later frames.
  EXPECT_FALSE(system.PicturesWanted());
}

TEST_F(ScreenshotTest, WithoutARendererTheShotIsLoggedAsMissed) {
  system.RequestScreenshot(2, folder.File("never.png"));
  RunFrames(1);
  // Having no renderer does not cancel the request early: it waits for its own frame and is then
  // dropped with an error.
  EXPECT_TRUE(system.PicturesWanted());
  RunFrames(1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "never.png"));
  EXPECT_FALSE(system.PicturesWanted());
  EXPECT_FALSE(fs::exists(folder.File("never.png")));
}

}  // namespace
}  // namespace jg
