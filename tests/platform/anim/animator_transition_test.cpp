/*
 * Drives animator state graphs through parameters, exit times and direct Play calls, and checks
 * which state is current afterwards. Locomotion and Landing build the graphs, and MakeAnimator
 * puts one on a new object, where the first state becomes current at once. A parameter change
 * takes effect in the next animation phase, so tests step the engine after SetBool, whereas Play
 * changes the state within the call. The last tests record enter and exit hooks in the journal to
 * pin down their order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "animator_fixture.h"

namespace jg {
namespace {

using testing::Journal;

// Idle, Walk and Jump loop for a second; Walk follows the Walking flag and any state jumps on Jumping.
AnimatorController Locomotion() {
  AnimatorController controller;
  controller.AddBool("Walking");
  controller.AddBool("Jumping");
  controller.AddState("Idle", testing::MakeClip(1.0f, true));
  controller.AddState("Walk", testing::MakeClip(1.0f, true));
  controller.AddState("Jump", testing::MakeClip(1.0f, true));
  controller.AddAnyStateTransition("Jump", {{"Jumping", true}});
  controller.AddTransition("Idle", "Walk", {{"Walking", true}, {"Jumping", false}});
  controller.AddTransition("Walk", "Idle", {{"Walking", false}});
  // With Jumping off and Walking on, both transitions out of Jump hold and the one added first is
  // taken, so this has to come before the plain way back to Idle.
  controller.AddTransition("Jump", "Walk", {{"Jumping", false}, {"Walking", true}});
  controller.AddTransition("Jump", "Idle", {{"Jumping", false}});
  return controller;
}

// Sets a parameter from its every-frame hook, as game code does before the animation phase.
class FlagSetter : public Component {
 public:
  FlagSetter(Animator& animator, std::string name) : animator_(animator), name_(std::move(name)) {}
  void OnFrame() override {
    if (armed) animator_->SetBool(name_, true);
  }
  // Off at first, so that a test can run a frame in Idle before the flag is raised.
  bool armed = false;

 private:
  Ref<Animator> animator_;
  std::string name_;
};

class AnimatorTransitionTest : public testing::AnimatorTest {
 protected:
  // The default state is entered during this call, so behaviours added to the result miss that
  // entry.
  Animator& MakeAnimator(AnimatorController controller) {
    return engine.CreateObject("jelly").AddComponent<Animator>(std::move(controller));
  }
};

TEST_F(AnimatorTransitionTest, FollowsParameterChangesThroughTheGraph) {
  Animator& animator = MakeAnimator(Locomotion());
  EXPECT_EQ(animator.CurrentStateName(), "Idle") << "the first state is the default";

  animator.SetBool("Walking", true);
  EXPECT_TRUE(animator.IsInState("Idle")) << "transitions wait for the animation phase";
  Step();
  EXPECT_TRUE(animator.IsInState("Walk"));

  animator.SetBool("Jumping", true);
  Step();
  EXPECT_TRUE(animator.IsInState("Jump"));

  animator.SetBool("Jumping", false);
  Step();
  EXPECT_TRUE(animator.IsInState("Walk")) << "the first of Jump's transitions whose conditions all hold";

  animator.SetBool("Walking", false);
  Step();
  EXPECT_TRUE(animator.IsInState("Idle"));
}

TEST_F(AnimatorTransitionTest, AnyStateTransitionsComeFirstAndNeverRestartTheCurrentState) {
  Animator& animator = MakeAnimator(Locomotion());
  animator.SetBool("Walking", true);
  animator.SetBool("Jumping", true);
  Step();
  EXPECT_TRUE(animator.IsInState("Jump")) << "Idle -> Walk also holds, but the any-state transition goes first";

  // Jumping is still on, so the any-state transition's condition holds in both frames; taking it
  // again would reset the time and miss 3 * 0.125.
  Step(2);
  EXPECT_TRUE(animator.IsInState("Jump"));
  EXPECT_FLOAT_EQ(animator.NormalizedTime(), 3 * kStep) << "Jump kept playing from its start";
}

TEST_F(AnimatorTransitionTest, TakesOneTransitionPerFrame) {
  AnimatorController controller;
  controller.AddBool("Go");
  for (const char* name : {"A", "B", "C"}) controller.AddState(name, testing::MakeClip(1.0f, true));
  // One flag opens both transitions, so without the limit a single frame would run on from A to C.
  controller.AddTransition("A", "B", {{"Go", true}});
  controller.AddTransition("B", "C", {{"Go", true}});
  Animator& animator = MakeAnimator(std::move(controller));

  animator.SetBool("Go", true);
  Step();
  EXPECT_TRUE(animator.IsInState("B"));
  Step();
  EXPECT_TRUE(animator.IsInState("C"));
}

TEST_F(AnimatorTransitionTest, SeesParametersSetEarlierInTheSameFrame) {
  Animator& animator = MakeAnimator(Locomotion());
  // This object is created after the animator's, so the flag arrives in time because of the phase
  // order and not the creation order.
  FlagSetter& setter = engine.CreateObject("input").AddComponent<FlagSetter>(animator, "Walking");
  Step();
  setter.armed = true;
  Step();
  EXPECT_TRUE(animator.IsInState("Walk"));
  EXPECT_FLOAT_EQ(animator.NormalizedTime(), kStep) << "entered and advanced in that frame's animation phase";
}

TEST_F(AnimatorTransitionTest, UnknownParameterIsIgnoredWithOneWarningPerName) {
  Animator& animator = MakeAnimator(Locomotion());
  animator.SetBool("Walkin", true);
  animator.SetBool("Walkin", true);
  // An undeclared name reads as false even after being set to true; with the two writes above, it
  // still makes only one warning.
  EXPECT_FALSE(animator.GetBool("Walkin"));
  animator.SetBool("Swimming", true);
  Step();

  int warnings = 0;
  for (const testing::LogEntry& entry : log.entries) {
    warnings += entry.level == LogLevel::Warning ? 1 : 0;
  }
  EXPECT_EQ(warnings, 2);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "'Walkin'"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "'Swimming'"));
  EXPECT_FALSE(animator.GetBool("Walking"));
  EXPECT_TRUE(animator.IsInState("Idle"));
}

TEST_F(AnimatorTransitionTest, TransitionsNamingUndeclaredThingsAreDroppedWithAnError) {
  AnimatorController controller = Locomotion();
  controller.AddTransition("Idle", "Swim", {});
  // If only the unknown condition were dropped, nothing would hold this transition back and Jump
  // would start at once; staying in Idle shows that the whole transition goes.
  controller.AddTransition("Idle", "Jump", {{"Flying", true}});
  Animator& animator = MakeAnimator(std::move(controller));
  Step();
  EXPECT_TRUE(animator.IsInState("Idle"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "'Swim'"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "'Flying'"));
}

TEST_F(AnimatorTransitionTest, PlayJumpsAtOnceAndUnknownStatesAreIgnored) {
  Animator& animator = MakeAnimator(Locomotion());
  // Three frames move Idle away from 0, so the 0 checked below is Jump's own start.
  Step(3);
  animator.Play("Jump");
  EXPECT_TRUE(animator.IsInState("Jump"));
  EXPECT_EQ(animator.NormalizedTime(), 0.0f);

  animator.Play("Dance");
  EXPECT_TRUE(animator.IsInState("Jump"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "'Dance'"));
}

// ----------------------------------------------------------------------------------------- exit time

// Land plays once; it goes back to Idle only when its clip is done and Landed is set.
AnimatorController Landing(bool loopLand, bool needsFlag) {
  AnimatorController controller;
  controller.AddBool("Landed");
  // Half a second is four steps of 0.125, which the exit-time tests rely on: three steps fall
  // short and the fourth lands on the end.
  controller.AddState("Land", testing::MakeClip(0.5f, loopLand));
  controller.AddState("Idle", testing::MakeClip(1.0f, true));
  std::vector<TransitionCondition> conditions;
  // Without the flag the list stays empty and the exit time alone decides.
  if (needsFlag) conditions.push_back({"Landed", true});
  controller.AddTransition("Land", "Idle", conditions, /*hasExitTime=*/true);
  return controller;
}

TEST_F(AnimatorTransitionTest, ExitTimeTransitionWaitsForTheClipToPlayThrough) {
  Animator& animator = MakeAnimator(Landing(/*loopLand=*/false, /*needsFlag=*/false));
  Step(3);
  EXPECT_TRUE(animator.IsInState("Land"));
  Step();
  EXPECT_TRUE(animator.IsInState("Idle")) << "taken in the frame the clip reaches its end";
}

TEST_F(AnimatorTransitionTest, ClipThatDoesNotLoopHoldsItsEndUntilTheTransitionCanFire) {
  Animator& animator = MakeAnimator(Landing(/*loopLand=*/false, /*needsFlag=*/true));
  // Ten steps are 1.25 s, more than twice the clip, yet its time is held at 1.
  Step(10);
  EXPECT_TRUE(animator.IsInState("Land"));
  EXPECT_FLOAT_EQ(animator.NormalizedTime(), 1.0f);

  animator.SetBool("Landed", true);
  Step();
  EXPECT_TRUE(animator.IsInState("Idle"));
}

TEST_F(AnimatorTransitionTest, ExitTimeOnALoopingClipCountsTheFirstPlayThrough) {
  Animator& animator = MakeAnimator(Landing(/*loopLand=*/true, /*needsFlag=*/true));
  animator.SetBool("Landed", true);
  Step(3);
  EXPECT_TRUE(animator.IsInState("Land")) << "conditions hold, but the clip has not played through yet";
  Step();
  EXPECT_TRUE(animator.IsInState("Idle"));
}

TEST_F(AnimatorTransitionTest, ExitTimeStartsOverWhenTheStateIsEnteredAgain) {
  Animator& animator = MakeAnimator(Landing(/*loopLand=*/true, /*needsFlag=*/true));
  // Five steps take the clip past its first play-through while Landed is still off. Had that been
  // remembered across the restart below, the transition would be taken in the very next frame
  // instead of the fourth.
  Step(5);
  animator.Play("Land");
  animator.SetBool("Landed", true);
  Step(3);
  EXPECT_TRUE(animator.IsInState("Land"));
  Step();
  EXPECT_TRUE(animator.IsInState("Idle"));
}

// ------------------------------------------------------------------------------------- state hooks

TEST_F(AnimatorTransitionTest, StateHooksRunOnExitThenEnter) {
  SceneObject& jelly = engine.CreateObject("jelly");
  Animator* animator = nullptr;
  {
    // As in a scene builder: behaviours added before creation hear the default state's entry.
    Engine::ConstructionScope building(engine);
    animator = &jelly.AddComponent<Animator>(Locomotion());
    for (const char* state : {"Idle", "Walk", "Jump"}) {
      animator->AddBehaviour(state, std::make_unique<testing::HookRecorder>(journal, state));
    }
  }
  // The default state has been entered by the end of the construction scope, so its hook is
  // recorded without a step.
  EXPECT_EQ(journal, (Journal{"enter Idle"}));

  animator->SetBool("Walking", true);
  Step();
  EXPECT_EQ(journal, (Journal{"enter Idle", "exit Idle", "enter Walk"}));

  journal.clear();
  // No step follows, because both hooks run inside Play.
  animator->Play("Walk");
  EXPECT_EQ(journal, (Journal{"exit Walk", "enter Walk"})) << "playing the current state restarts it";
}

// Plays another state as soon as its own state is entered.
class Redirect : public StateBehaviour {
 public:
  Redirect(Journal& journal, std::string to) : journal_(journal), to_(std::move(to)) {}
  // Calls Play while the change that led here is still running its hooks, which makes the request
  // a nested one.
  void OnStateEnter(Animator& animator) override {
    journal_.push_back("redirect to " + to_);
    animator.Play(to_);
  }

 private:
  Journal& journal_;
  std::string to_;
};

TEST_F(AnimatorTransitionTest, HookThatPlaysAnotherStateFinishesTheCurrentChangeFirst) {
  Animator& animator = MakeAnimator(Locomotion());
  // Redirect is added before the recorder, so its nested Play comes while the recorder has not run
  // yet. The request waits until Jump's hooks are done, which puts enter Jump ahead of exit Jump
  // and enter Idle.
  animator.AddBehaviour("Jump", std::make_unique<Redirect>(journal, "Idle"));
  animator.AddBehaviour("Jump", std::make_unique<testing::HookRecorder>(journal, "Jump"));
  animator.AddBehaviour("Idle", std::make_unique<testing::HookRecorder>(journal, "Idle"));

  animator.Play("Jump");
  EXPECT_EQ(journal, (Journal{"exit Idle", "redirect to Idle", "enter Jump", "exit Jump", "enter Idle"}));
  // The postponed change still completes inside the outer Play call, as no frame is stepped.
  EXPECT_TRUE(animator.IsInState("Idle"));
}

}  // namespace
}  // namespace jg
