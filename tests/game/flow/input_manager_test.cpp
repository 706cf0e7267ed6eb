/*
 * Checks how InputManager turns touches and the mouse into began, moved and ended callbacks with
 * world positions. The fixture listens to the three callbacks and writes each call as a text line.
 * A test sets the input state, runs one frame through Frame() and compares the lines in the order
 * they were raised. The first touch in the list decides what is reported, and the mouse is
 * consulted when no touch is down.
 */
#include "game/flow/input_manager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/round_scene_fixture.h"

namespace jg {
namespace {

// One frame of the three callbacks, as "began 3 (1.50, -2.00)" lines in the order raised.
class InputManagerTest : public testing::SceneTest {
 protected:
  InputManagerTest() {
    engine.CreateObject("Input").AddComponent<InputManager>();
    // The callbacks are reached through the class, not the component just created. The listeners
    // capture this fixture and append to its events.
    Listen(InputManager::OnTouchBegan, "began", TouchPhase::Began);
    Listen(InputManager::OnTouchMove, "moved", TouchPhase::Moved);
    Listen(InputManager::OnTouchEnded, "ended", TouchPhase::Ended);
  }

  // Two decimals hide small rounding errors from the conversion of screen to world positions.
  // Expected and actual lines both come from here, so they are formatted alike.
  static std::string Line(const char* callback, int finger, Vector2 world) {
    char text[96];
    std::snprintf(text, sizeof text, "%s %d (%.2f, %.2f)", callback, finger, static_cast<double>(world.x),
                  static_cast<double>(world.y));
    return text;
  }

  // Clearing first means the result holds this one frame's callbacks and nothing from earlier
  // frames.
  std::vector<std::string> Frame() {
    events.clear();
    Step();
    return events;
  }

  std::vector<std::string> events;

 private:
  void Listen(InputManager::TouchCallback& callback, const char* name, TouchPhase expected) {
    callback.Add([this, name, expected](int finger, Vector3 world, TouchPhase phase) {
      EXPECT_EQ(phase, expected) << "the phase argument matches its callback";
      events.push_back(Line(name, finger, world.XY()));
    });
  }
};

// 192 pixels per world unit around the screen's middle.
const Vector2 kA{540.0f + 1.5f * 192.0f, 960.0f - 2.0f * 192.0f};  // world (1.5, -2)
// The middle of the screen is (540, 960). This point is (348, 1152), which is 192 pixels left and
// 192 up, hence (-1, 1) with y growing upwards.
const Vector2 kB{540.0f - 192.0f, 960.0f + 192.0f};                // world (-1, 1)

TEST_F(InputManagerTest, ForwardsOnlyTheFirstTouchAndOnlyBeganMovedEnded) {
  const struct {
    const char* name;
    std::vector<Touch> touches;
    std::vector<std::string> raised;
  } cases[] = {
      {"two fingers begin",
       {{3, kA, TouchPhase::Began}, {7, kB, TouchPhase::Began}},
       {Line("began", 3, {1.5f, -2.0f})}},
      {"the list order wins, not the finger id",
       {{7, kB, TouchPhase::Moved}, {3, kA, TouchPhase::Moved}},
       {Line("moved", 7, {-1.0f, 1.0f})}},
      {"second finger moves under a resting first", {{3, kA, TouchPhase::Stationary}, {7, kB, TouchPhase::Moved}}, {}},
      {"stationary", {{3, kA, TouchPhase::Stationary}}, {}},
      {"canceled raises no ended", {{3, kA, TouchPhase::Canceled}}, {}},
      {"ended", {{3, kB, TouchPhase::Ended}}, {Line("ended", 3, {-1.0f, 1.0f})}},
  };
  // Only the first entry of the list is looked at. When finger 3 rests and finger 7 moves, nothing
  // is raised, because the search does not go on to the second entry.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    input.SetTouches(c.touches);
    EXPECT_EQ(Frame(), c.raised);
  }
}

TEST_F(InputManagerTest, MouseStandsInForTheFingerAsFinger10) {
  input.PressMouse(kA);
  EXPECT_EQ(Frame(), (std::vector<std::string>{Line("began", 10, {1.5f, -2.0f}), Line("moved", 10, {1.5f, -2.0f})}))
      << "a press frame is also a held frame";
  input.MoveMouse(kB);
  EXPECT_EQ(Frame(), (std::vector<std::string>{Line("moved", 10, {-1.0f, 1.0f})}));
  // On the release frame the button no longer counts as held, so "ended" comes alone, without a
  // "moved" before it.
  input.ReleaseMouse(kB);
  EXPECT_EQ(Frame(), (std::vector<std::string>{Line("ended", 10, {-1.0f, 1.0f})}));
  EXPECT_EQ(Frame(), (std::vector<std::string>{})) << "nothing while the button is up";
}

TEST_F(InputManagerTest, MouseIsIgnoredWhileATouchIsDown) {
  input.PressMouse(kB);
  input.SetTouches({{0, kA, TouchPhase::Began}});
  EXPECT_EQ(Frame(), (std::vector<std::string>{Line("began", 0, {1.5f, -2.0f})}));

  input.SetTouches({{0, kA, TouchPhase::Stationary}});  // the mouse is still held
  EXPECT_EQ(Frame(), (std::vector<std::string>{}));
  // The release happens in a frame that has a touch, so it raises nothing. Listeners therefore
  // cannot count on an "ended" for a mouse press that a touch covered.
  input.ReleaseMouse(kB);
  input.SetTouches({{0, kA, TouchPhase::Stationary}});
  EXPECT_EQ(Frame(), (std::vector<std::string>{})) << "not even the release";
}

}  // namespace
}  // namespace jg
