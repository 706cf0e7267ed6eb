/*
 * Drives coroutines through the engine's frame loop and records when they resume. Sequencer
 * supplies routines that wait on time, frames, conditions or other routines and append to its
 * notes, which the tests compare after running a given number of frames. A started routine runs at
 * once up to its first wait, so some effects appear before any frame does.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/routine.h"
#include "tests/support/engine_fixture.h"

namespace jg {
namespace {

class Sequencer : public Component {
 public:
  Routine WaitThenNote(float seconds) {
    notes.push_back("start");
    co_await Seconds{seconds};
    notes.push_back("after " + std::to_string(Time::FrameCount()));
  }
  Routine Child() {
    co_await NextFrame{};
    notes.push_back("child");
  }
  Routine Parent() {
    co_await Child();
    notes.push_back("parent");
  }
  Routine EveryFrame() {
    // The loop has no exit of its own; it ends when the component's routines are stopped or its
    // object goes away.
    while (true) {
      ++ticks;
      co_await NextFrame{};
    }
  }
  Routine AtEndOfFrame() {
    co_await EndOfFrame{};
    notes.push_back("end of frame " + std::to_string(Time::FrameCount()));
  }
  Routine UntilFlag() {
    co_await WaitUntil{[this] { return flag; }};
    notes.push_back("flag");
  }
  Routine StopsItself() {
    co_await NextFrame{};
    // Stopping from inside does not unwind the running body: it goes on to its next wait and is
    // not resumed from there.
    StopAllRoutines();
    co_await NextFrame{};
    notes.push_back("never");
  }
  void OnLateFrame() override {
    if (markLate) notes.push_back("late " + std::to_string(Time::FrameCount()));
  }
  void Ring() { notes.push_back("ring " + std::to_string(Time::FrameCount())); }

  std::vector<std::string> notes;
  int ticks = 0;
  bool flag = false;
  bool markLate = false;
};

class RoutineTest : public testing::EngineTest {
 protected:
  // The order of these two members matters, because the component is added to the object
  // initialized just above it.
  SceneObject& object = engine.CreateObject("sequencer");
  Sequencer& sequencer = object.AddComponent<Sequencer>();
};

TEST_F(RoutineTest, SecondsOfScaledGameTime) {
  sequencer.StartRoutine(sequencer.WaitThenNote(0.5f));
  EXPECT_EQ(sequencer.notes, (std::vector<std::string>{"start"})) << "runs at once up to its first wait";
  RunFrames(29);  // 29/60 s
  EXPECT_EQ(sequencer.notes.size(), 1u);
  RunFrames(1);
  EXPECT_EQ(sequencer.notes.back(), "after 30");

  engine.Clock().SetTimeScale(0.5f);
  sequencer.StartRoutine(sequencer.WaitThenNote(0.5f));
  RunFrames(59);
  // At half speed, 0.5 s of game time takes 60 frames instead of 30, so the wait begun at frame 30
  // ends at frame 90.
  EXPECT_EQ(sequencer.notes.back(), "start");
  RunFrames(1);
  EXPECT_EQ(sequencer.notes.back(), "after 90");
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndFirst) {
  sequencer.StartRoutine(sequencer.Parent());
  EXPECT_TRUE(sequencer.notes.empty());
  RunFrames(1);
  // The parent continues in the same frame in which its child finishes, without waiting for
  // another.
  EXPECT_EQ(sequencer.notes, (std::vector<std::string>{"child", "parent"}));
  EXPECT_EQ(engine.Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, EndOfFrameResumesAfterLateHooks) {
  sequencer.markLate = true;
  RunFrames(1);
  sequencer.notes.clear();
  sequencer.StartRoutine(sequencer.AtEndOfFrame());
  RunFrames(1);
  EXPECT_EQ(sequencer.notes, (std::vector<std::string>{"late 2", "end of frame 2"}));
}

TEST_F(RoutineTest, ConditionWaitsUntilItHolds) {
  sequencer.StartRoutine(sequencer.UntilFlag());
  RunFrames(3);
  EXPECT_TRUE(sequencer.notes.empty());
  sequencer.flag = true;
  RunFrames(1);
  EXPECT_EQ(sequencer.notes, (std::vector<std::string>{"flag"}));
}

TEST_F(RoutineTest, RoutinesEndWhenTheObjectIsDeactivatedOrDestroyed) {
  sequencer.StartRoutine(sequencer.EveryFrame());
  RunFrames(3);
  // One tick came from the start itself and three from the frames.
  EXPECT_EQ(sequencer.ticks, 4);
  object.SetActive(false);
  object.SetActive(true);
  RunFrames(3);
  EXPECT_EQ(sequencer.ticks, 4) << "reactivation does not bring routines back";

  sequencer.StartRoutine(sequencer.EveryFrame());
  engine.Destroy(object);
  RunFrames(2);
  EXPECT_EQ(engine.Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, StopAllFromInsideARoutine) {
  sequencer.StartRoutine(sequencer.StopsItself());
  sequencer.StartRoutine(sequencer.EveryFrame());
  RunFrames(3);
  // EveryFrame counts ticks and writes no notes, so empty notes show that StopsItself went no
  // further, and the running count shows that the other routine ended too.
  EXPECT_TRUE(sequencer.notes.empty());
  EXPECT_EQ(engine.Routines().RunningCountOf(&sequencer), 0u);
}

TEST_F(RoutineTest, DelayedCallRunsOnceAfterItsDelay) {
  sequencer.Invoke(&Sequencer::Ring, 1.0f);
  RunFrames(59);
  EXPECT_TRUE(sequencer.notes.empty());
  // The call is due at frame 60; running on to frame 64 would reveal a second ring.
  RunFrames(5);
  EXPECT_EQ(sequencer.notes, (std::vector<std::string>{"ring 60"}));
}

TEST_F(RoutineTest, DelayedCallIsDroppedWithItsComponent) {
  sequencer.Invoke(&Sequencer::Ring, 0.1f);
  // The delay of 0.1 s is six frames, but the object is gone at the end of the first, so the call
  // comes due after its target has been freed.
  engine.Destroy(object);
  RunFrames(10);  // the sanitizer build would catch a call into the freed component
  SUCCEED();
}

}  // namespace
}  // namespace jg
