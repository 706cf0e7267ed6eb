/*
 * Runs clips with timed callbacks through an engine and compares the order in which they fire with
 * an expected journal. Handlers made by BindCall write to a Notebook, which appends to the
 * fixture's journal; a clip gets its events first, is then moved into an Animator, and fires them
 * as frames advance clip time. Later tests let a handler change the animator, its object or the
 * scene while a frame's events are still being worked through. Times are binary fractions, so a
 * frame can end exactly on an event.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>

#include "animator_fixture.h"

namespace jg {
namespace {

using testing::Journal;

class AnimatorEventTest : public testing::AnimatorTest {
 protected:
  AnimatorEventTest() : jelly(engine.CreateObject("jelly")), notebook(jelly.AddComponent<testing::Notebook>(journal)) {}

  std::function<void()> NoteCall(const std::string& text) { return BindCall(notebook, &testing::Notebook::Note, text); }

  // The clip becomes the controller's only state, hence the default one, and plays without any
  // further call. It is moved away here, so its events have to be added beforehand.
  Animator& Play(AnimationClip clip, float speed = 1.0f) {
    AnimatorController controller;
    controller.AddState("Clip", std::move(clip), speed);
    return jelly.AddComponent<Animator>(std::move(controller));
  }

  // Members are initialised in declaration order and notebook is added to jelly, so jelly has to
  // stay first.
  SceneObject& jelly;
  testing::Notebook& notebook;
};

TEST_F(AnimatorEventTest, LongFrameFiresEveryEventItPassesInTimeOrder) {
  AnimationClip clip = testing::MakeClip(1.0f, false);
  clip.AddEvent(0.75f, NoteCall("c")).AddEvent(0.25f, NoteCall("a")).AddEvent(0.5f, NoteCall("b"));
  clip.AddEvent(0.5f, NoteCall("b2"));
  Play(std::move(clip), /*speed=*/4.0f);

  engine.RunFrame(0.1875f);  // 0.75 s of clip time
  EXPECT_EQ(journal, (Journal{"a", "b", "b2", "c"}));
  // Another 4 * 0.125 * 4 = 2 s of clip time runs well past the 1 s end, so a repeated event would
  // show up here.
  Step(4);
  EXPECT_EQ(journal.size(), 4u) << "each event fires once per pass";
}

TEST_F(AnimatorEventTest, TimeZeroEventOfTheDefaultStateFiresInTheFirstAnimationPhase) {
  AnimationClip clip = testing::MakeClip(1.0f, false);
  clip.AddEvent(0.0f, NoteCall("start"));
  Play(std::move(clip));
  EXPECT_TRUE(journal.empty()) << "not at creation";
  Step();
  EXPECT_EQ(journal, (Journal{"start"}));
}

TEST_F(AnimatorEventTest, LoopingClipFiresItsStartAndEndEventsOnEveryLoop) {
  AnimationClip clip = testing::MakeClip(0.25f, true);
  clip.AddEvent(0.25f, NoteCall("end")).AddEvent(0.0f, NoteCall("start")).AddEvent(0.125f, NoteCall("mid"));
  Play(std::move(clip));

  Step();
  EXPECT_EQ(journal, (Journal{"start", "mid"}));
  Step();
  EXPECT_EQ(journal, (Journal{"start", "mid", "end", "start"})) << "the end's events come before the wrap";
  journal.clear();
  // The last frame ended at the wrap and has already fired start. From 0 this one passes mid and
  // end, wraps into start and stops at 0.0625, short of the next mid.
  engine.RunFrame(0.3125f);  // a loop and a quarter
  EXPECT_EQ(journal, (Journal{"mid", "end", "start"}));
}

TEST_F(AnimatorEventTest, FrameCrossingSeveralLoopsFiresEachLoopsEvents) {
  AnimationClip clip = testing::MakeClip(0.125f, true);
  clip.AddEvent(0.0f, NoteCall("start")).AddEvent(0.125f, NoteCall("end"));
  Animator& animator = Play(std::move(clip), /*speed=*/2.0f);

  engine.RunFrame(0.25f);  // 0.5 s of clip time: four loops
  // Start fires once on entry and again after each of the four wraps, giving five starts and four
  // ends. NormalizedTime counts whole loops and does not wrap back to 0.
  EXPECT_EQ(journal, (Journal{"start", "end", "start", "end", "start", "end", "start", "end", "start"}));
  EXPECT_FLOAT_EQ(animator.NormalizedTime(), 4.0f);
}

TEST_F(AnimatorEventTest, EndEventFiresBeforeTheExitTimeTransitionAndTheNextStatesStart) {
  AnimationClip land = testing::MakeClip(0.25f, false);
  land.AddEvent(0.25f, NoteCall("landed"));
  AnimationClip idle = testing::MakeClip(1.0f, true);
  idle.AddEvent(0.0f, NoteCall("idle start"));
  AnimatorController controller;
  controller.AddState("Land", std::move(land));
  controller.AddState("Idle", std::move(idle));
  controller.AddTransition("Land", "Idle", {}, /*hasExitTime=*/true);
  Animator& animator = jelly.AddComponent<Animator>(std::move(controller));
  // Idle is not the current state yet, so a behaviour added after creation still hears its entry.
  animator.AddBehaviour("Idle", std::make_unique<testing::HookRecorder>(journal, "Idle"));

  Step();
  EXPECT_TRUE(journal.empty());
  Step();
  EXPECT_EQ(journal, (Journal{"landed", "enter Idle", "idle start"})) << "all within one animation phase";
  EXPECT_EQ(animator.NormalizedTime(), 0.0f) << "the next state starts at 0; left-over time is not carried";
}

TEST_F(AnimatorEventTest, BoundCallIsSkippedOnceItsComponentIsDestroyed) {
  SceneObject& other = engine.CreateObject("other");
  testing::Notebook& doomed = other.AddComponent<testing::Notebook>(journal);
  AnimationClip clip = testing::MakeClip(0.5f, false);
  clip.AddEvent(0.25f, BindCall(doomed, &testing::Notebook::Note, std::string("doomed")));
  clip.AddEvent(0.25f, NoteCall("kept"));
  Play(std::move(clip));

  // The events are due in the second frame, by which time a destroy requested before the first has
  // been carried out.
  engine.Destroy(doomed);
  Step(3);
  EXPECT_EQ(journal, (Journal{"kept"}));
}

TEST_F(AnimatorEventTest, BoundCallOnANullComponentDoesNothing) {
  testing::Notebook* missing = nullptr;
  const std::function<void()> call = BindCall(missing, &testing::Notebook::Note, std::string("x"));
  call();
  EXPECT_TRUE(journal.empty());
}

// Both events sit at time 0 and fall in the same pass, so the exception has to be caught per
// handler for the second one to be reached.
TEST_F(AnimatorEventTest, ThrowingHandlerIsLoggedAndLaterEventsStillFire) {
  AnimationClip clip = testing::MakeClip(1.0f, false);
  clip.AddEvent(0.0f, [] { throw std::runtime_error("splash broke"); });
  clip.AddEvent(0.0f, NoteCall("after"));
  Play(std::move(clip));
  Step();
  EXPECT_TRUE(log.Contains(LogLevel::Exception, "splash broke"));
  EXPECT_EQ(journal, (Journal{"after"}));
}

TEST_F(AnimatorEventTest, TimeScaleZeroFiresNoEventsAhead) {
  AnimationClip clip = testing::MakeClip(1.0f, true);
  clip.AddEvent(0.25f, NoteCall("tick"));
  Animator& animator = Play(std::move(clip));
  // One step leaves the clip at 0.125, half way to the event. The frozen frames must not move it,
  // and the next normal step then ends exactly on 0.25.
  Step();
  Time::SetTimeScale(0.0f);
  Step(20);
  EXPECT_TRUE(journal.empty());
  EXPECT_FLOAT_EQ(animator.NormalizedTime(), kStep);
  Time::SetTimeScale(1.0f);
  Step();
  EXPECT_EQ(journal, (Journal{"tick"}));
}

// ----------------------------------------------------------------------- handlers that change things

struct MidPassCase {
  std::string name;
  // Run by the event at 1/16 s, with the next event (at 1/8 s) due in the same frame.
  std::function<void(Engine&, SceneObject& jelly, Animator&)> act;
  Journal expected;
  friend void PrintTo(const MidPassCase& c, std::ostream* out) { *out << c.name; }
};

// WithParamInterface adds the parameter alone; TestWithParam would bring in a second
// ::testing::Test base next to the one AnimatorTest already has.
class MidPassTest : public testing::AnimatorTest, public ::testing::WithParamInterface<MidPassCase> {};

TEST_P(MidPassTest, HandlerChangingTheAnimatorMidPassIsSafe) {
  engine.RegisterScene("Elsewhere", [](Scene&) {});
  SceneObject& jelly = engine.CreateObject("jelly");
  testing::Notebook& notebook = jelly.AddComponent<testing::Notebook>(journal);
  // Captured by reference and filled in further down: the handler must exist before the animator
  // does, but runs only once a frame is stepped.
  Animator* animator = nullptr;

  AnimationClip first = testing::MakeClip(0.5f, false);
  first.AddEvent(0.0625f, [&] {
    journal.push_back("act");
    GetParam().act(engine, jelly, *animator);
  });
  first.AddEvent(0.125f, BindCall(notebook, &testing::Notebook::Note, std::string("next")));
  AnimationClip other = testing::MakeClip(0.5f, false);
  other.AddEvent(0.0f, BindCall(notebook, &testing::Notebook::Note, std::string("other start")));
  AnimatorController controller;
  controller.AddBool("Switch");
  controller.AddState("First", std::move(first));
  controller.AddState("Other", std::move(other));
  controller.AddTransition("First", "Other", {{"Switch", true}});
  animator = &jelly.AddComponent<Animator>(std::move(controller));

  Step();
  EXPECT_EQ(journal, GetParam().expected);
  // Two more frames give a pending destroy or scene load time to happen; the journal is no longer
  // compared.
  Step(2);
}

// Stopping the animator or playing another state cuts off the remaining events of First, and
// Other's event at 0 still fires in the same frame. Setting a parameter does not interrupt the
// pass, so next fires and Other's start is not part of this frame.
INSTANTIATE_TEST_SUITE_P(
    Handlers, MidPassTest,
    ::testing::Values(MidPassCase{"DeactivatesTheObject",
                                  [](Engine&, SceneObject& jelly, Animator&) { jelly.SetActive(false); },
                                  {"act"}},
                      MidPassCase{"DisablesTheAnimator",
                                  [](Engine&, SceneObject&, Animator& animator) { animator.SetEnabled(false); },
                                  {"act"}},
                      // Destroys wait for the end of the frame; until then the object plays on.
                      MidPassCase{"DestroysTheObject",
                                  [](Engine& engine, SceneObject& jelly, Animator&) { engine.Destroy(jelly); },
                                  {"act", "next"}},
                      // A scene load asked for mid-frame waits for the frame end, like a destroy.
                      MidPassCase{"LoadsAnotherScene",
                                  [](Engine& engine, SceneObject&, Animator&) { engine.LoadScene("Elsewhere"); },
                                  {"act", "next"}},
                      MidPassCase{"PlaysAnotherState",
                                  [](Engine&, SceneObject&, Animator& animator) { animator.Play("Other"); },
                                  {"act", "other start"}},
                      MidPassCase{"SetsAParameter",
                                  [](Engine&, SceneObject&, Animator& animator) { animator.SetBool("Switch", true); },
                                  {"act", "next"}}),
    [](const ::testing::TestParamInfo<MidPassCase>& info) { return info.param.name; });

TEST_F(AnimatorEventTest, DeactivatedMidPassResumesWithTheEventsItHadNotReached) {
  AnimationClip clip = testing::MakeClip(0.5f, false);
  clip.AddEvent(0.0625f, [this] { jelly.SetActive(false); });
  clip.AddEvent(0.125f, NoteCall("next"));
  Animator& animator = Play(std::move(clip));

  Step();
  EXPECT_TRUE(journal.empty());
  // 0.0625 s of a 0.5 s clip is 0.125. After reactivation the next step goes from 0.0625 to 0.1875
  // and passes the event at 0.125 without running the first handler again.
  EXPECT_FLOAT_EQ(animator.NormalizedTime(), 0.125f) << "stopped at the handler's event time";
  jelly.SetActive(true);
  Step();
  EXPECT_EQ(journal, (Journal{"next"}));
}

}  // namespace
}  // namespace jg
