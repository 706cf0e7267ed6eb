/*
 * Plays scripts through a real engine and checks what components see in each frame. Play parses
 * the text and installs the source in an InputSystem, RunFrames advances the engine, and the probe
 * keeps the touches and mouse of each frame under its number. The source reaches outside itself
 * through functions the tests supply: one finds a button's position, one names the active scene,
 * and others carry out pause and quit. The later tests add two scenes, to check how frames are
 * counted after a wait.
 */
#include "platform/input/scripted_input_source.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/input/input_system.h"
#include "tests/platform/input/input_probe.h"
#include "tests/support/engine_fixture.h"

namespace jg {
namespace {

class PauseWatcher : public Component {
 public:
  // The frame number is stored with the value, so a test can check when the call came as well as
  // what it said.
  void OnApplicationPause(bool paused) override { pauses.emplace_back(Time::FrameCount(), paused); }
  std::vector<std::pair<std::int64_t, bool>> pauses;
};

class ScriptedPlayTest : public testing::EngineTest {
 protected:
  // Installs a script and returns its source. If the text doesn't parse, the test is marked as
  // failed and an empty script is played, because a failed result has no script to take.
  ScriptedInputSource& Play(const std::string& text, ScriptedInputSource::ButtonResolver resolver = {}) {
    std::istringstream lines(text);
    Result<InputScript> load = ParseInputScript(lines, "play.jsonl");
    EXPECT_TRUE(load.Ok()) << load.Error();
    auto source =
        std::make_unique<ScriptedInputSource>(load.Ok() ? *std::move(load) : InputScript{}, std::move(resolver));
    // The reference is taken before ownership moves to the input system. Moving a unique_ptr
    // leaves the object where it is, so the reference stays good for as long as that system keeps
    // the source.
    ScriptedInputSource& installed = *source;
    engine.AddSystem<InputSystem>(std::move(source));
    return installed;
  }

  // The probe's maps are read with operator[], which adds an empty entry for a missing key. A
  // frame that was not run therefore looks like one without input, so run enough frames before
  // expecting emptiness.
  InputProbe& probe = engine.CreateObject("probe").AddComponent<InputProbe>();
};

// The list follows the file and not the finger ids: finger 1 comes before finger 0 because its
// line is first. A line without a finger means finger 0, as frame 4 shows by writing it out. Frame
// 5 has no lines and so no touches.
TEST_F(ScriptedPlayTest, TouchesFormEachFramesListInFileOrder) {
  Play(R"({"frame": 2, "touch": "began", "x": 10, "y": 20, "finger": 1}
{"frame": 2, "touch": "began", "x": 30, "y": 40}
{"frame": 3, "touch": "moved", "x": 15, "y": 25, "finger": 1}
{"frame": 3, "touch": "stationary", "x": 30, "y": 40}
{"frame": 4, "touch": "ended", "x": 15, "y": 25, "finger": 1}
{"frame": 4, "touch": "canceled", "x": 30, "y": 40, "finger": 0}
)");
  RunFrames(5);
  using Touches = std::vector<Touch>;
  EXPECT_EQ(probe.touches[1], Touches{});
  EXPECT_EQ(probe.touches[2], (Touches{{1, {10, 20}, TouchPhase::Began}, {0, {30, 40}, TouchPhase::Began}}));
  EXPECT_EQ(probe.touches[3], (Touches{{1, {15, 25}, TouchPhase::Moved}, {0, {30, 40}, TouchPhase::Stationary}}));
  EXPECT_EQ(probe.touches[4], (Touches{{1, {15, 25}, TouchPhase::Ended}, {0, {30, 40}, TouchPhase::Canceled}}));
  EXPECT_EQ(probe.touches[5], Touches{});
  EXPECT_FALSE(probe.mouse[2].pressed) << "a scripted touch is not also a click";
}

// Finger 1 leads because its line comes first in frame 2. After it lifts at (16, 26) in frame 4,
// the pointer keeps that place in frame 5, although no touch is left.
TEST_F(ScriptedPlayTest, ThePointerFollowsThePrimaryTouchAndStaysWhereItLifted) {
  Play(R"({"frame": 2, "touch": "began", "x": 10, "y": 20, "finger": 1}
{"frame": 2, "touch": "began", "x": 30, "y": 40}
{"frame": 3, "touch": "moved", "x": 15, "y": 25, "finger": 1}
{"frame": 4, "touch": "ended", "x": 16, "y": 26, "finger": 1}
)");
  RunFrames(5);
  EXPECT_EQ(probe.mouse[1].position, (Vector2{0, 0}));
  EXPECT_EQ(probe.mouse[2].position, (Vector2{10, 20})) << "the first of the list, not the second finger";
  EXPECT_EQ(probe.mouse[3].position, (Vector2{15, 25}));
  EXPECT_EQ(probe.mouse[4].position, (Vector2{16, 26}));
  EXPECT_EQ(probe.mouse[5].position, (Vector2{16, 26}));
  EXPECT_FALSE(probe.mouse[2].pressed || probe.mouse[2].held) << "the pointer moves, the button stays up";
}

TEST_F(ScriptedPlayTest, MouseIsHeldFromDownToUpWithEdgesInTheirFrames) {
  Play(R"({"frame": 2, "mouse": "down", "x": 100, "y": 200}
{"frame": 4, "mouse": "move", "x": 150, "y": 250}
{"frame": 6, "mouse": "up", "x": 160, "y": 260}
)");
  RunFrames(7);
  // The press frame already counts as held, and the release frame no longer does. Frames 3 and 5
  // have no lines, so they show that the button and the position last until a later line changes
  // them.
  const std::vector<MouseSeen> expected{{false, false, false, {0, 0}},       // 1
                                        {true, true, false, {100, 200}},     // 2: pressed
                                        {false, true, false, {100, 200}},    // 3
                                        {false, true, false, {150, 250}},    // 4: moved while held
                                        {false, true, false, {150, 250}},    // 5
                                        {false, false, true, {160, 260}},    // 6: released
                                        {false, false, false, {160, 260}}};  // 7
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // Element 0 describes frame 1.
    EXPECT_EQ(probe.mouse[static_cast<std::int64_t>(i + 1)], expected[i]) << "frame " << i + 1;
  }
}

// One click line covers two frames: the press in frame 3, where the resolver is asked once for the
// position, and the release in frame 4 at the same place. That is why the script isn't finished
// after three frames, although its only line has been played.
TEST_F(ScriptedPlayTest, ClickPressesOnTheButtonCentreAndReleasesInTheNextFrame) {
  std::vector<std::string> asked;
  ScriptedInputSource& source = Play(R"({"frame": 3, "click": "PlayButton"})", [&asked](const std::string& name) {
    asked.push_back(name);
    return ScriptedInputSource::ClickTarget{{540, 300}, ""};
  });
  RunFrames(3);
  EXPECT_EQ(asked, std::vector<std::string>{"PlayButton"}) << "resolved in the frame of the click";
  EXPECT_FALSE(source.Finished()) << "the release is still owed";
  RunFrames(2);
  EXPECT_EQ(probe.mouse[2], (MouseSeen{false, false, false, {0, 0}}));
  EXPECT_EQ(probe.mouse[3], (MouseSeen{true, true, false, {540, 300}}));
  EXPECT_EQ(probe.mouse[4], (MouseSeen{false, false, true, {540, 300}}));
  EXPECT_EQ(probe.mouse[5], (MouseSeen{false, false, false, {540, 300}}));
  EXPECT_TRUE(source.Finished());
}

TEST_F(ScriptedPlayTest, ClickOnAButtonThatCannotTakeOneIsSkippedWithAWarningAndPlayGoesOn) {
  Play(R"({"frame": 2, "click": "Ghost"}
{"frame": 3, "mouse": "down", "x": 5, "y": 6}
)",
       [](const std::string& name) {
         // Both names get a usable position, so it is the text in the target that causes the skip.
         // The same text must appear inside the warning.
         return ScriptedInputSource::ClickTarget{{1, 1}, name == "Ghost" ? "'Ghost' is off screen" : ""};
       });
  RunFrames(3);
  ASSERT_EQ(log.entries.size(), 1u);
  EXPECT_EQ(log.entries[0].level, LogLevel::Warning);
  EXPECT_EQ(log.entries[0].message, "Scripted click: 'Ghost' is off screen; the click is skipped");
  EXPECT_FALSE(probe.mouse[2].pressed);
  EXPECT_FALSE(probe.mouse[2].held);
  EXPECT_EQ(probe.mouse[3], (MouseSeen{true, true, false, {5, 6}}));
}

// Frames go on while the game is paused, otherwise the line for frame 3 could not end the pause.
// Each callback must see the frame number of its own line. The quit is checked on both sides, as
// not yet asked for after frame 4 and asked for after frame 5.
TEST_F(ScriptedPlayTest, PauseAndQuitReachTheirCallbacksInTheirFrames) {
  PauseWatcher& watcher = engine.CreateObject("watcher").AddComponent<PauseWatcher>();
  ScriptedInputSource& source = Play(R"({"frame": 2, "pause": true}
{"frame": 3, "pause": false}
{"frame": 5, "quit": true}
)");
  source.SetPauseHandler([this](bool paused) { engine.SetApplicationPaused(paused); });
  source.SetQuitHandler([this] { engine.Quit(); });
  RunFrames(4);
  EXPECT_EQ(watcher.pauses, (std::vector<std::pair<std::int64_t, bool>>{{2, true}, {3, false}}));
  EXPECT_FALSE(engine.QuitRequested());
  RunFrames(1);
  EXPECT_TRUE(engine.QuitRequested());
}

TEST_F(ScriptedPlayTest, StepsForFramesBeforeTheSourceJoinedAreSkippedWithAWarning) {
  // Two frames pass before the source exists, so the first frame it fills is 3. The line for frame
  // 2 is then too late, while the one for frame 4 still plays on time.
  RunFrames(2);
  Play(R"({"frame": 2, "mouse": "down", "x": 1, "y": 1}
{"frame": 4, "touch": "began", "x": 7, "y": 8}
)");
  RunFrames(2);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "play.jsonl:1 is for frame 2, which has passed"));
  EXPECT_FALSE(probe.mouse[3].held) << "a passed step is never played late";
  EXPECT_EQ(probe.touches[4], (std::vector<Touch>{{0, {7, 8}, TouchPhase::Began}}));
}

// Loads the next scene in the frame it is told to; the swap happens at that frame's end.
class SceneChanger : public Component {
 public:
  // Points at the test's own number instead of holding a copy, so a test can change it after SetUp
  // has loaded the scene. It must be set before the first frame, because OnFrame reads through it
  // without a check.
  const std::int64_t* loadInFrame = nullptr;
  void OnFrame() override {
    if (Time::FrameCount() == *loadInFrame) GetEngine().LoadSceneAsync("GameScene");
  }
};

class WaitScenePlayTest : public ScriptedPlayTest {
 protected:
  void SetUp() override {
    engine.RegisterScene("Boot", [this](Scene&) {
      engine.CreateObject("changer").AddComponent<SceneChanger>().loadInFrame = &bootFrames;
    });
    engine.RegisterScene("GameScene", [](Scene&) {});
    // The probe has to outlive the change from Boot to GameScene, since the tests read frames from
    // both.
    engine.DontDestroyOnLoad(probe.Object());
    engine.LoadScene("Boot");
  }

  ScriptedInputSource& PlayInScenes(const std::string& text) {
    ScriptedInputSource& source = Play(text);
    // The source can only tell that an awaited scene has come by asking for the active scene's
    // name.
    source.SetSceneProbe([this] { return engine.ActiveScene().Name(); });
    return source;
  }

  std::int64_t bootFrames = 5;  // GameScene's first frame is frame 6
};

// GameScene starts in frame 6, so its frame n is the engine's frame n + 5: the touch for frame 1
// shows up in 6 and the one for frame 3 in 8. Frame 7 is empty because a script has to write out a
// resting finger itself.
TEST_F(WaitScenePlayTest, LinesAfterTheWaitCountFromTheScenesFirstFrame) {
  PlayInScenes(R"({"frame": 2, "touch": "began", "x": 1, "y": 1}
{"wait_scene": "GameScene"}
{"frame": 1, "touch": "began", "x": 2, "y": 2}
{"frame": 3, "touch": "ended", "x": 3, "y": 3}
)");
  RunFrames(9);
  using Touches = std::vector<Touch>;
  EXPECT_EQ(probe.touches[2], (Touches{{0, {1, 1}, TouchPhase::Began}})) << "before the wait, frames are absolute";
  EXPECT_EQ(probe.touches[3], Touches{}) << "a line after the wait does not play in the boot scene";
  EXPECT_EQ(probe.touches[6], (Touches{{0, {2, 2}, TouchPhase::Began}}));
  EXPECT_EQ(probe.touches[7], Touches{});
  EXPECT_EQ(probe.touches[8], (Touches{{0, {3, 3}, TouchPhase::Ended}}));
}

// Boot is already active when the wait begins in frame 4, and counting still starts at Boot's own
// first frame. The press for frame 2 is therefore past, while the release for frame 5 is on time.
// The release edge shows even though its press was skipped.
TEST_F(WaitScenePlayTest, WaitingForTheActiveSceneCountsFromWhenItStarted) {
  bootFrames = 1000;
  ScriptedInputSource& source = PlayInScenes(R"({"frame": 4, "wait_scene": "Boot"}
{"frame": 2, "mouse": "down", "x": 1, "y": 1}
{"frame": 5, "mouse": "up", "x": 1, "y": 1}
)");
  RunFrames(6);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "play.jsonl:2 is for frame 2, which has passed"));
  EXPECT_FALSE(probe.mouse[4].held) << "the passed press is not played late";
  EXPECT_TRUE(probe.mouse[5].released) << "Boot's first frame was frame 1";
  EXPECT_TRUE(source.Finished());
}

TEST_F(WaitScenePlayTest, ASceneThatNeverComesHoldsTheRestOfTheScript) {
  // The change is put far beyond the 30 frames run here, so the wait can't end and the quit behind
  // it must stay unplayed.
  bootFrames = 1000;
  ScriptedInputSource& source = PlayInScenes(R"({"wait_scene": "GameScene"}
{"frame": 1, "quit": true}
)");
  source.SetQuitHandler([this] { engine.Quit(); });
  RunFrames(30);
  EXPECT_FALSE(engine.QuitRequested());
  EXPECT_FALSE(source.Finished());
}

}  // namespace
}  // namespace jg
