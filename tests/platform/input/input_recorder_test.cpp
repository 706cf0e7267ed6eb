/*
 * Checks a recorder that sits between an input source and the game and writes what passes through
 * as a script. A fixed list of states, one per frame, is fed through the recorder together with a
 * made-up scene name for each frame. The file is then compared line by line with the expected text
 * and parsed by the script reader, so the writer and the reader are held to one format.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/input/input_recorder.h"
#include "platform/input/input_script.h"
#include "tests/support/run_game.h"

namespace jg {
namespace {

// Plays back a fixed state per frame, as a window or a script would fill it.
class FixedSource : public InputSource {
 public:
  explicit FixedSource(std::vector<InputState> frames) : frames_(std::move(frames)) {}
  void Fill(InputState& state, std::int64_t frame) override {
    // Frames count from 1 and the list from 0, so frame 1 reads element 0. A frame past the end of
    // the list has no state to give, so the caller's loop must stop at the list's size.
    const InputState& wanted = frames_[static_cast<std::size_t>(frame - 1)];
    state.touches = wanted.touches;
    state.mousePressedThisFrame = wanted.mousePressedThisFrame;
    state.mouseReleasedThisFrame = wanted.mouseReleasedThisFrame;
    state.mouseHeld = wanted.mouseHeld;
    state.mousePosition = wanted.mousePosition;
  }

 private:
  std::vector<InputState> frames_;
};

InputState Mouse(bool pressed, bool held, bool released, Vector2 at) {
  InputState state;
  state.mousePressedThisFrame = pressed;
  state.mouseHeld = held;
  state.mouseReleasedThisFrame = released;
  state.mousePosition = at;
  return state;
}

TEST(InputRecorder, WritesTheFramesInputAsAScriptTheReaderPlays) {
  testing::TempDir dir;
  const std::string path = dir / "recorded.jsonl";
  InputState touching;
  touching.touches = {{3, {10.0f, 20.5f}, TouchPhase::Began}};
  touching.mousePosition = {7.25f, 6.0f};
  const std::vector<InputState> frames = {
      Mouse(false, false, false, {}),            // 1: nothing yet
      Mouse(false, false, false, {5.0f, 6.0f}),  // 2: the pointer moves
      Mouse(true, true, false, {5.0f, 6.0f}),    // 3: boot scene: press
      Mouse(false, true, false, {5.0f, 6.0f}),   // 4: game scene's first frame: held, still
      Mouse(false, true, false, {7.25f, 6.0f}),  // 5: dragged
      Mouse(true, false, true, {7.25f, 6.0f}),   // 6: a click within one frame
      touching,                                  // 7
  };
  std::vector<std::string> scenes = {"BootScene", "BootScene", "BootScene", "GameScene",
                                     "GameScene", "GameScene", "GameScene"};
  {
    // The inner block ends the recorder's life before the file is read back below.
    InputRecorder recorder(std::make_unique<FixedSource>(frames), path, "test inputs: {\"seed\":1}");
    std::int64_t frame = 0;
    // The probe reads the loop's frame by reference, so the scene name changes to GameScene in
    // frame 4. That makes frame 4 the scene's frame 1, and the drag in frame 5 is written as frame
    // 2.
    recorder.SetSceneProbe([&] { return scenes[static_cast<std::size_t>(frame - 1)]; });
    InputState state;
    for (frame = 1; frame <= static_cast<std::int64_t>(frames.size()); ++frame) {
      state.BeginFrame();
      recorder.Fill(state, frame);
      if (frame == 5) {
        recorder.RecordPause(true);
      }
    }
    // The quit comes after the loop and is expected under frame 4, the scene's count for frame 7,
    // which was the last one filled.
    recorder.RecordQuit();
  }
  const std::vector<std::string> expected = {
      "# test inputs: {\"seed\":1}",
      R"({"frame":2,"mouse":"move","x":5.0,"y":6.0})",
      R"({"frame":3,"mouse":"down","x":5.0,"y":6.0})",
      R"({"wait_scene":"GameScene"})",
      R"({"frame":2,"mouse":"move","x":7.25,"y":6.0})",
      R"({"frame":2,"pause":true})",
      R"({"frame":3,"mouse":"down","x":7.25,"y":6.0})",
      R"({"frame":3,"mouse":"up","x":7.25,"y":6.0})",
      R"({"frame":4,"touch":"began","x":10.0,"y":20.5,"finger":3})",
      R"({"frame":4,"quit":true})",
  };
  EXPECT_EQ(testing::ReadLines(path), expected);

  std::ifstream text(path);
  const Result<InputScript> load = ParseInputScript(text, path);
  ASSERT_TRUE(load.Ok()) << load.Error();
  // Ten lines are expected, so nine steps must come back; the wait for the scene counts as one of
  // them.
  EXPECT_EQ(load->steps.size(), expected.size() - 1) << "the header is skipped, every action read";
}

TEST(InputRecorder, AFileThatCannotBeWrittenIsRefused) {
  // The folder is missing, so the constructor itself must throw; the null source is never asked
  // for input.
  EXPECT_THROW(InputRecorder(nullptr, "/nonexistent-folder/recorded.jsonl", "x"), std::runtime_error);
}

}  // namespace
}  // namespace jg
