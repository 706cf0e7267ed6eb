/*
 * Checks the order in which animators advance within a frame, and what becomes of one that is
 * switched on, switched off or destroyed around that pass. Each animator made by Ticker writes its
 * name to the shared journal once per step, so the journal shows the order of the pass. An
 * optional extra callback lets one animator act on another mid-pass. The last test goes without
 * the system and reads the log instead.
 */
#include <gtest/gtest.h>

#include <string>

#include "animator_fixture.h"

namespace jg {
namespace {

using testing::Journal;

class AnimationSystemTest : public testing::AnimatorTest {
 protected:
  // An animator whose one-step loop notes its name at every loop end, i.e. once a frame.
  Animator& Ticker(const std::string& name, std::function<void()> extra = {}) {
    SceneObject& object = engine.CreateObject(name);
    testing::Notebook& notebook = object.AddComponent<testing::Notebook>(journal);
    AnimationClip clip = testing::MakeClip(kStep, true);
    clip.AddEvent(kStep, BindCall(notebook, &testing::Notebook::Note, name));
    if (extra) clip.AddEvent(kStep, std::move(extra));
    AnimatorController controller;
    controller.AddState("Tick", std::move(clip));
    return object.AddComponent<Animator>(std::move(controller));
  }
};

TEST_F(AnimationSystemTest, AdvancesAnimatorsInCreationOrderEvenAfterReEnabling) {
  Animator& first = Ticker("first");
  Animator& second = Ticker("second");
  Ticker("third");
  Step();
  EXPECT_EQ(journal, (Journal{"first", "second", "third"}));
  journal.clear();

  first.SetEnabled(false);
  second.Object().SetActive(false);
  Step();
  EXPECT_EQ(journal, (Journal{"third"})) << "disabled and inactive animators do not advance";

  // Switched back on in the reverse of their creation order, so the expected journal can't come
  // from the order of enabling.
  second.Object().SetActive(true);
  first.SetEnabled(true);
  journal.clear();
  Step();
  EXPECT_EQ(journal, (Journal{"first", "second", "third"}));
}

TEST_F(AnimationSystemTest, AnimatorEnabledDuringThePassWaitsForTheNextFrame) {
  Animator& early = Ticker("early");
  Ticker("enabler", [&early] { early.SetEnabled(true); });
  Ticker("late");
  // Disabled only after all three exist, so early keeps the first place. The pass is already
  // beyond it when enabler turns it on.
  early.SetEnabled(false);
  Step();
  EXPECT_EQ(journal, (Journal{"enabler", "late"}));

  journal.clear();
  Step();
  EXPECT_EQ(journal, (Journal{"early", "enabler", "late"}));
}

TEST_F(AnimationSystemTest, AnimatorDisabledDuringThePassIsSkipped) {
  Animator* later = nullptr;
  Ticker("disabler", [&later] { later->SetEnabled(false); });
  later = &Ticker("later");
  Step();
  EXPECT_EQ(journal, (Journal{"disabler"}));
}

TEST_F(AnimationSystemTest, DestroyedAnimatorLeavesTheSystem) {
  Animator& doomed = Ticker("doomed");
  Ticker("survivor");
  // The destroyed object still notes its name in the first of the two steps, so it leaves only
  // after that step's pass.
  engine.Destroy(doomed.Object());
  Step(2);
  EXPECT_EQ(journal, (Journal{"doomed", "survivor", "survivor"}));
}

using AnimatorWithoutSystemTest = testing::EngineTest;

TEST_F(AnimatorWithoutSystemTest, WarnsOnceThatItCannotPlay) {
  AnimatorController controller;
  controller.AddState("Idle", testing::MakeClip(1.0f, true));
  Animator& animator = engine.CreateObject("jelly").AddComponent<Animator>(std::move(controller));
  // Off and on again, then three frames, gives the warning chances to repeat; the log must still
  // hold a single entry.
  animator.SetEnabled(false);
  animator.SetEnabled(true);
  RunFrames(3);
  EXPECT_EQ(log.entries.size(), 1u);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "no AnimationSystem"));
  EXPECT_EQ(animator.NormalizedTime(), 0.0f);
}

}  // namespace
}  // namespace jg
