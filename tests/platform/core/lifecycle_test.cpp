/*
 * Pins down the order in which the engine calls component hooks, from creation through frames and
 * physics steps to teardown and quitting. A recording component writes each hook as "label:hook"
 * into a journal owned by the fixture, and the tests compare that journal after running frames or
 * changing objects. Many clear it after the set-up, so that only the hooks of the step under test
 * remain. The last test uses a component whose set-up throws, to show that the others carry on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/setup_error.h"
#include "tests/support/engine_fixture.h"

namespace jg {
namespace {

using Journal = std::vector<std::string>;

// Writes every hook it receives into a shared journal.
class Recorder : public Component {
 public:
  Recorder(Journal& journal, std::string label) : journal_(journal), label_(std::move(label)) {}
  void OnCreate() override { Note("create"); }
  void OnFirstFrame() override { Note("first"); }
  void OnFrame() override { Note("frame"); }
  void OnLateFrame() override { Note("late"); }
  void OnPhysicsStep() override { Note("physics"); }
  void OnEnabled() override { Note("enabled"); }
  void OnDisabled() override { Note("disabled"); }
  void OnDestroyed() override { Note("destroyed"); }
  void OnApplicationQuit() override { Note("quit"); }

 private:
  void Note(const char* hook) { journal_.push_back(label_ + ":" + hook); }
  Journal& journal_;
  std::string label_;
};

// The journal must outlive the engine, whose teardown still writes to it.
struct JournalHolder {
  Journal journal;
};

// The order of the bases matters: the journal is built before the engine and destroyed after it.
class LifecycleTest : public JournalHolder, public testing::EngineTest {};

TEST_F(LifecycleTest, FrameRunsHooksInEngineOrder) {
  engine.CreateObject("a").AddComponent<Recorder>(journal, "a");
  engine.RunFrame(0.02f);
  EXPECT_EQ(journal, (Journal{"a:create", "a:enabled", "a:first", "a:physics", "a:frame", "a:late"}));
}

TEST_F(LifecycleTest, EveryFrameHooksFollowCreationOrder) {
  engine.CreateObject("first").AddComponent<Recorder>(journal, "1");
  engine.CreateObject("second").AddComponent<Recorder>(journal, "2");
  engine.RunFrame(0.001f);
  // Drops the create, enabled and first-frame entries, leaving a plain frame to compare.
  journal.clear();
  engine.RunFrame(0.001f);
  EXPECT_EQ(journal, (Journal{"1:frame", "2:frame", "1:late", "2:late"}));
}

TEST_F(LifecycleTest, PhysicsStepsFollowTheFixedStepAccumulator) {
  engine.CreateObject("a").AddComponent<Recorder>(journal, "a");
  // Counts over the whole journal, so the numbers below are running totals.
  auto physicsSteps = [&] { return std::count(journal.begin(), journal.end(), "a:physics"); };
  engine.RunFrame(0.01f);
  EXPECT_EQ(physicsSteps(), 0);
  engine.RunFrame(0.01f);
  EXPECT_EQ(physicsSteps(), 1);
  // The frame times add up: 0.01 s gives no step, 0.02 s the first, and 0.07 s a total of three.
  // This one frame therefore runs two steps, and the remainder is kept for later.
  engine.RunFrame(0.05f);
  EXPECT_EQ(physicsSteps(), 3);
}

TEST_F(LifecycleTest, BuilderDefersCreationUntilTheSceneIsWired) {
  engine.RegisterScene("Wired", [this](Scene&) {
    engine.CreateObject("one").AddComponent<Recorder>(journal, "1");
    engine.CreateObject("two").AddComponent<Recorder>(journal, "2");
    // Stands first in the expected journal, so no component is created until the builder has
    // returned. An OnCreate can therefore rely on every object of the scene.
    journal.push_back("builder done");
  });
  engine.LoadScene("Wired");
  EXPECT_EQ(journal, (Journal{"builder done", "1:create", "1:enabled", "2:create", "2:enabled"}));
}

TEST_F(LifecycleTest, InactiveObjectIsCreatedAtItsFirstActivation) {
  SceneObject& panel = engine.CreateObject("panel");
  // Must come before AddComponent; on an active object the recorder would be created and enabled
  // at once.
  panel.SetActive(false);
  panel.AddComponent<Recorder>(journal, "p");
  RunFrames(2);
  EXPECT_TRUE(journal.empty());

  panel.SetActive(true);
  // Creation and enabling happen inside SetActive, without waiting for a frame. The first frame
  // follows with the next RunFrame.
  EXPECT_EQ(journal, (Journal{"p:create", "p:enabled"}));
  journal.clear();
  engine.RunFrame(0.001f);
  EXPECT_EQ(journal, (Journal{"p:first", "p:frame", "p:late"}));
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesTheTreeAndStopsItsFrames) {
  SceneObject& parent = engine.CreateObject("parent");
  SceneObject& child = parent.CreateChild("child");
  child.AddComponent<Recorder>(journal, "c");
  engine.RunFrame(0.001f);
  journal.clear();

  parent.SetActive(false);
  EXPECT_EQ(journal, (Journal{"c:disabled"}));
  EXPECT_FALSE(child.ActiveInHierarchy());
  // The child keeps its own flag while the parent holds it down, which is why reactivating the
  // parent is enough to bring it back.
  EXPECT_TRUE(child.ActiveSelf());
  engine.RunFrame(0.001f);
  // Still the single entry from before: the frame added nothing.
  EXPECT_EQ(journal, (Journal{"c:disabled"}));

  parent.SetActive(true);
  EXPECT_EQ(journal.back(), "c:enabled");
}

TEST_F(LifecycleTest, ComponentEnabledFlagIsSeparateFromObjectActiveFlag) {
  SceneObject& object = engine.CreateObject("o");
  Recorder& recorder = object.AddComponent<Recorder>(journal, "r");
  engine.RunFrame(0.001f);
  journal.clear();

  recorder.SetEnabled(false);
  engine.RunFrame(0.001f);
  EXPECT_EQ(journal, (Journal{"r:disabled"}));
  EXPECT_TRUE(object.ActiveInHierarchy());

  // Toggling the object while the component is disabled sends no enabled/disabled hooks.
  object.SetActive(false);
  // The component flag outlasts the toggling: the object is active again, but the recorder stays
  // disabled.
  object.SetActive(true);
  EXPECT_EQ(journal, (Journal{"r:disabled"}));
}

TEST_F(LifecycleTest, DestroyHappensAtTheEndOfTheFrameChildrenFirst) {
  SceneObject& parent = engine.CreateObject("parent");
  parent.AddComponent<Recorder>(journal, "p");
  parent.CreateChild("child").AddComponent<Recorder>(journal, "c");
  engine.RunFrame(0.001f);
  journal.clear();

  engine.Destroy(parent);
  // Marking takes effect at once for lookups, while the teardown hooks wait for the end of the
  // next frame.
  EXPECT_EQ(engine.Find("parent"), nullptr) << "an object on its way out is not found";
  engine.RunFrame(0.001f);
  // Marked objects get no more frame hooks, children included; teardown still runs in full.
  EXPECT_EQ(journal, (Journal{"c:disabled", "c:destroyed", "p:disabled", "p:destroyed"}));
  EXPECT_EQ(engine.Find("parent"), nullptr);
  EXPECT_EQ(engine.Find("child"), nullptr);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForGameTime) {
  SceneObject& object = engine.CreateObject("doomed");
  engine.Destroy(object, 0.5f);
  RunFrames(29);
  // After 29 frames the 0.5 s aren't over yet; two more frames pass them. The check leaves out the
  // exact frame, so rounding in the summed times can't upset it.
  EXPECT_NE(engine.Find("doomed"), nullptr);
  RunFrames(2);
  EXPECT_EQ(engine.Find("doomed"), nullptr);
}

TEST_F(LifecycleTest, QuitHooksRunOnce) {
  engine.CreateObject("a").AddComponent<Recorder>(journal, "a");
  journal.clear();
  engine.RunQuitHooks();
  // The second call must add nothing, so quitting may be announced twice without harm.
  engine.RunQuitHooks();
  EXPECT_EQ(journal, (Journal{"a:quit"}));
}

class BrokenSetup : public Component {
 public:
  // Throws in place of its set-up, as a component does when something it depends on is missing.
  void OnFirstFrame() override { throw MissingComponentError("UpgradeBase is missing"); }
  void OnFrame() override { ++frames; }
  // Stays 0 as long as no frame hook reaches the component after its failed set-up.
  int frames = 0;
};

TEST_F(LifecycleTest, SetupErrorIsLoggedAndLeavesTheComponentInert) {
  BrokenSetup& broken = engine.CreateObject("broken").AddComponent<BrokenSetup>();
  engine.CreateObject("fine").AddComponent<Recorder>(journal, "fine");
  RunFrames(3);
  EXPECT_TRUE(log.Contains(LogLevel::Exception, "UpgradeBase is missing"));
  // The component still exists and can be asked, but the engine no longer calls it.
  EXPECT_TRUE(broken.IsInert());
  EXPECT_EQ(broken.frames, 0);
  // The healthy component got its frame hook in all three frames, including the one in which the
  // other failed.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "fine:frame"), 3) << "play goes on";
}

}  // namespace
}  // namespace jg
