// The engine's promises to hooks that change the scene under it, one fault each, with the smallest
// scene that shows it.

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/routine.h"
#include "platform/core/setup_error.h"
#include "platform/core/single_instance.h"
#include "tests/support/engine_fixture.h"

namespace jg {
namespace {

using Journal = std::vector<std::string>;

// Comes before EngineTest in the fixture's list of bases, so it is destroyed after the engine,
// whose components still write to the journal as they go.
struct JournalHolder {
  Journal journal;
};

// Writes each hook as "label:hook", so one comparison with the journal checks both which hooks ran
// and in what order, across several components.
class Noter : public Component {
 public:
  Noter(Journal& journal, std::string label) : journal_(journal), label_(std::move(label)) {}
  void OnCreate() override { Note("create"); }
  void OnEnabled() override { Note("enabled"); }
  void OnDisabled() override {
    Note("disabled");
    // Called after the note, so whatever the callback sets off comes later in the journal than the
    // hook that caused it.
    if (onDisabled) onDisabled();
  }
  void OnDestroyed() override {
    Note("destroyed");
    if (onDestroyed) onDestroyed();
  }
  void OnFrame() override { Note("frame"); }

  Routine Wait() {
    co_await NextFrame{};
    Note("resumed");
  }

  std::function<void()> onDisabled;
  std::function<void()> onDestroyed;

 protected:
  void Note(const std::string& hook) { journal_.push_back(label_ + ":" + hook); }

 private:
  Journal& journal_;
  std::string label_;
};

long CountOf(const Journal& journal, const std::string& entry) {
  return std::count(journal.begin(), journal.end(), entry);
}

class EngineSafetyTest : public JournalHolder, public testing::EngineTest {};

TEST_F(EngineSafetyTest, ChildMovingAwayInItsDisabledHookSkipsNoSibling) {
  SceneObject& parent = engine.CreateObject("parent");
  Noter& leaver = parent.CreateChild("leaver").AddComponent<Noter>(journal, "leaver");
  parent.CreateChild("next").AddComponent<Noter>(journal, "next");
  // Moving at once would take the child out of the list that the teardown is walking, and the walk
  // would step over "next".
  leaver.onDisabled = [&] { leaver.Object().SetParent(nullptr); };
  engine.RunFrame(0.001f);
  journal.clear();

  engine.Destroy(parent);
  engine.RunFrame(0.001f);
  // Each child is finished before the next begins: disabled, then destroyed.
  EXPECT_EQ(journal, (Journal{"leaver:disabled", "leaver:destroyed", "next:disabled", "next:destroyed"}));
  EXPECT_EQ(engine.Find("leaver"), nullptr) << "the move waited and went with the object";
}

TEST_F(EngineSafetyTest, ReparentingOutOfAMarkedObjectWaitsAndIsDropped) {
  SceneObject& parent = engine.CreateObject("parent");
  SceneObject& child = parent.CreateChild("child");
  child.AddComponent<Noter>(journal, "child");
  engine.Destroy(parent);
  child.SetParent(nullptr);
  // The parent is marked but not yet torn down, so the move is held back and the link stays as it
  // was.
  EXPECT_EQ(child.Parent(), &parent);
  engine.RunFrame(0.001f);
  EXPECT_EQ(CountOf(journal, "child:destroyed"), 1);
  // Had the child become a root before the teardown, it would still be counted here.
  EXPECT_EQ(engine.ActiveScene().RootCount(), 0u);
}

TEST_F(EngineSafetyTest, MovingUnderAMarkedObjectTakesTheObjectAlong) {
  SceneObject& doomed = engine.CreateObject("doomed");
  SceneObject& mover = engine.CreateObject("mover");
  mover.AddComponent<Noter>(journal, "mover");
  engine.Destroy(doomed);
  mover.SetParent(&doomed);
  // The mark reaches the moved object within SetParent itself, not at the end of the frame.
  // Otherwise it would hang below an object that is about to go without being marked itself.
  EXPECT_TRUE(mover.IsDestroyRequested());
  engine.RunFrame(0.001f);
  EXPECT_EQ(journal, (Journal{"mover:create", "mover:enabled", "mover:disabled", "mover:destroyed"}));
}

TEST_F(EngineSafetyTest, ParentCannotBecomeItsOwnDescendant) {
  SceneObject& top = engine.CreateObject("top");
  SceneObject& middle = top.CreateChild("middle");
  SceneObject& bottom = middle.CreateChild("bottom");
  // Top to middle to bottom already holds, so this link would close a ring. It is refused with an
  // error in the log, and both old links stay as they were.
  top.SetParent(&bottom);
  EXPECT_EQ(top.Parent(), nullptr);
  EXPECT_EQ(bottom.Parent(), &middle);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "SetParent refused: bottom lies below top"));
  top.SetActive(false);  // would recurse without end through a cycle
  EXPECT_FALSE(bottom.ActiveInHierarchy());
}

TEST_F(EngineSafetyTest, ComponentDestroyAskedForDuringASceneSwapIsSafe) {
  engine.RegisterScene("Next", [](Scene&) {});
  SceneObject& first = engine.CreateObject("first");
  Noter& early = first.AddComponent<Noter>(journal, "early");
  Noter& late = engine.CreateObject("second").AddComponent<Noter>(journal, "late");
  // Late has not had its own teardown yet when this runs, so the request is for a component that
  // the scene load is about to destroy anyway. It must still get the hook only once.
  early.onDestroyed = [&] { engine.Destroy(late); };
  late.onDestroyed = [&] { engine.Destroy(early); };  // already torn down by then
  engine.LoadScene("Next");
  // A request left over from the load would be carried out here, on a component that is already
  // gone.
  engine.RunFrame(0.001f);
  EXPECT_EQ(CountOf(journal, "early:destroyed"), 1);
  EXPECT_EQ(CountOf(journal, "late:destroyed"), 1);
}

TEST_F(EngineSafetyTest, RoutineForATornDownOwnerIsRefusedAndNeverResumed) {
  SceneObject& parent = engine.CreateObject("parent");
  Noter& first = parent.CreateChild("first").AddComponent<Noter>(journal, "first");
  // Made after the first, because children are torn down in the order they were made and the hook
  // below needs the first to be gone already.
  Noter& second = parent.CreateChild("second").AddComponent<Noter>(journal, "second");
  second.onDestroyed = [&] { first.StartRoutine(first.Wait()); };  // first went just before
  engine.Destroy(parent);
  engine.RunFrame(0.001f);
  // One frame would be enough to resume the routine if it had been taken on.
  RunFrames(2);
  EXPECT_EQ(CountOf(journal, "first:resumed"), 0);
  EXPECT_EQ(engine.Routines().RunningCount(), 0u);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Routine not started"));
}

class SpawnsSiblingWhenEnabled : public Component {
 public:
  void OnEnabled() override {
    // The spawned children carry no component and so spawn nothing themselves. The limit of 40
    // only keeps the list from growing without end if the hook ran again and again.
    if (Object().Parent() != nullptr && Object().Parent()->ChildCount() < 40) {
      Object().Parent()->CreateChild("spawned");  // grows the list the activation walk is on
    }
  }
};

TEST_F(EngineSafetyTest, ActivationSurvivesHooksThatGrowTheChildList) {
  SceneObject& parent = engine.CreateObject("parent");
  // Switched off first, so that the three hooks all run inside the single activation below.
  parent.SetActive(false);
  for (int i = 0; i < 3; ++i) {
    parent.CreateChild("child").AddComponent<SpawnsSiblingWhenEnabled>();
  }
  parent.SetActive(true);
  // Three children that each spawn one make six. Those added during the walk must end up active as
  // well.
  EXPECT_EQ(parent.ChildCount(), 6u);
  for (std::size_t i = 0; i < parent.ChildCount(); ++i) {
    EXPECT_TRUE(parent.Child(i).ActiveInHierarchy());
  }
}

class AddsAComponentWhenEnabled : public Noter {
 public:
  using Noter::Noter;
  // The base class keeps its journal private, so the test hands it over a second time for the
  // component made in OnEnabled. It must be set before the object is activated.
  Journal* journal = nullptr;
  void OnEnabled() override {
    Noter::OnEnabled();
    // The search finds this component too, so a count of 1 means that nothing has been added yet.
    if (Object().GetComponents<Noter>().size() == 1) {
      Object().AddComponent<Noter>(*journal, "added");
    }
  }
};

TEST_F(EngineSafetyTest, ComponentAddedDuringActivationIsEnabledOnce) {
  SceneObject& panel = engine.CreateObject("panel");
  panel.SetActive(false);
  panel.AddComponent<AddsAComponentWhenEnabled>(journal, "host").journal = &journal;
  panel.SetActive(true);
  // The new component is added while its object is being activated. It could be enabled both by
  // being added and by the activation walk, but must appear only once.
  EXPECT_EQ(journal, (Journal{"host:create", "host:enabled", "added:create", "added:enabled"}));
}

class BrokenSetup : public Noter {
 public:
  using Noter::Noter;
  // Thrown in the first frame, after create and enabled, which leaves the component inert but
  // still attached to its object.
  void OnFirstFrame() override { throw MissingFieldError("field is missing"); }
};

TEST_F(EngineSafetyTest, InertComponentStillGetsItsDisabledHook) {
  SceneObject& object = engine.CreateObject("broken");
  BrokenSetup& broken = object.AddComponent<BrokenSetup>(journal, "broken");
  RunFrames(2);
  ASSERT_TRUE(broken.IsInert());
  object.SetActive(false);
  object.SetActive(true);  // inert: no second OnEnabled
  engine.Destroy(object);
  engine.RunFrame(0.001f);
  // No "frame" entry appears, although two frames ran. Destroying adds no second "disabled", since
  // the component was not enabled again.
  EXPECT_EQ(journal, (Journal{"broken:create", "broken:enabled", "broken:disabled", "broken:destroyed"}));
}

class Claimant : public Noter, public SingleInstance<Claimant> {
 public:
  using Noter::Noter;
  void OnCreate() override {
    Noter::OnCreate();
    // Claimed after the note, so a second claimant still shows its "create" before it is turned
    // away.
    ClaimInstance(*this);
  }
  void OnFirstFrame() override { Note("first"); }
};

TEST_F(EngineSafetyTest, SecondSingleInstanceGoesWithoutAnyFurtherHook) {
  Claimant& first = engine.CreateObject("first").AddComponent<Claimant>(journal, "first");
  engine.CreateObject("second").AddComponent<Claimant>(journal, "second");
  RunFrames(2);
  EXPECT_EQ(Claimant::Instance(), &first);
  // In frame 1 the first gets its first-frame hook and its frame, and the second goes at the end
  // with neither "enabled" nor "disabled". Frame 2 adds only the last "frame".
  EXPECT_EQ(journal, (Journal{"first:create", "first:enabled", "second:create", "first:first", "first:frame",
                              "second:destroyed", "first:frame"}));
  engine.Destroy(first.Object());
  engine.RunFrame(0.001f);
}

class ThrowingSystem : public EngineSystem {
 public:
  void PollInput() override { throw std::runtime_error("input failed"); }
  // An int is not a std::exception, so a handler for that type alone would miss it. It has no
  // message either, hence the text "Unknown exception" below.
  void Present() override { throw 7; }
};

class SceneLoader : public Component {
 public:
  void OnFrame() override { GetEngine().LoadScene("Next"); }
};

TEST_F(EngineSafetyTest, NothingThrownEscapesTheFrame) {
  engine.AddSystem<ThrowingSystem>();
  engine.CreateObject("noter").AddComponent<Noter>(journal, "noter");
  EXPECT_NO_THROW(RunFrames(2));
  EXPECT_TRUE(log.Contains(LogLevel::Exception, "input failed"));
  EXPECT_TRUE(log.Contains(LogLevel::Exception, "Unknown exception"));
  // Both system hooks throw in each of the two frames, one of them from the input stage, and the
  // component still gets its frame both times.
  EXPECT_EQ(CountOf(journal, "noter:frame"), 2) << "play goes on";
}

TEST_F(EngineSafetyTest, SceneLoadFromAHookWaitsForTheFrameEnd) {
  engine.RegisterScene("Next", [](Scene&) {});
  // Made before "after", so the load is asked for while the other component still waits for its
  // frame. That frame must come before the teardown, as the journal shows.
  engine.CreateObject("loader").AddComponent<SceneLoader>();
  engine.CreateObject("after").AddComponent<Noter>(journal, "after");
  engine.RunFrame(0.001f);
  EXPECT_EQ(engine.ActiveScene().Name(), "Next");
  EXPECT_EQ(journal, (Journal{"after:create", "after:enabled", "after:frame", "after:disabled", "after:destroyed"}));
}

}  // namespace
}  // namespace jg
