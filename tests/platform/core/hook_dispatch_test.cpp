// What a hook pass calls when earlier hooks of the same pass change the components still to come:
// the pass reads each entry at its turn, so whatever a hook changes before it holds for it.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/setup_error.h"
#include "tests/support/engine_fixture.h"

namespace jg {
namespace {

using Journal = std::vector<std::string>;

// Notes its frame, late and physics hooks; the first frame hook it gets after `act` is set runs it.
class Ticker : public Component {
 public:
  // The journal is held by reference, so it has to outlive the ticker.
  Ticker(Journal& journal, std::string label) : journal_(journal), label_(std::move(label)) {}
  void OnFrame() override {
    Note("frame");
    if (act) {
      // The exchange empties act before the call, so the change runs once and the next frame hook
      // only notes itself. It also moves the callable into a temporary, which keeps it alive even
      // when the change destroys or disables this very component. The note above comes first, so
      // "a:frame" stands in the journal ahead of whatever the change causes.
      std::exchange(act, {})();
    }
  }
  void OnLateFrame() override { Note("late"); }
  void OnPhysicsStep() override { Note("physics"); }

  std::function<void()> act;

 private:
  void Note(const char* hook) { journal_.push_back(label_ + ":" + hook); }
  Journal& journal_;
  std::string label_;
};

// Only ever misses its first frame.
class FailingTicker : public Ticker {
 public:
  using Ticker::Ticker;
  // The frame, late and physics hooks are inherited from Ticker, so one that still got through
  // after this throw would show up in the journal.
  void OnFirstFrame() override { throw MissingFieldError("a field the ticker needs"); }
};

// What a change reaches.
struct Cast {
  Engine& engine;
  SceneObject& b;
  std::map<std::string, Ticker*>& tickers;
  // at() throws for an unknown label, where operator[] would insert a null pointer and hand it
  // out.
  Ticker& T(const std::string& label) const { return *tickers.at(label); }
};

// A base of its own, listed before EngineTest: bases are built in order and destroyed in reverse,
// so the journal is still there while the engine and its tickers go.
struct JournalHolder {
  Journal journal;
};

// Roots a, b (with a child c) and d, one ticker each, all past their first frame. a's next frame
// hook makes the change.
class HookDispatchTest : public JournalHolder, public testing::EngineTest {
 protected:
  HookDispatchTest() {
    for (const char* name : {"a", "b", "d"}) {
      Add(engine.CreateObject(name), name);
    }
    // c is created after d, so its hooks come last although its parent b stands second: the order
    // is a, b, d, c.
    Add(b->CreateChild("c"), "c");
    // Uses up the first frames, so that a test's own frames start with tickers that already get
    // frame hooks. The step is too short to bring a physics step with it.
    engine.RunFrame(0.001f);
    journal.clear();
  }

  Ticker& Add(SceneObject& object, const std::string& label) {
    Ticker& ticker = object.AddComponent<Ticker>(journal, label);
    tickers_[label] = &ticker;
    // The constructor needs b as soon as its loop is over, to hang c below it.
    if (label == "b") b = &object;
    return ticker;
  }
  Ticker& T(const std::string& label) { return *tickers_.at(label); }
  Cast Reach() { return {engine, *b, tickers_}; }

  // The journal of one frame whose a:frame runs `change`.
  Journal FrameChanging(std::function<void()> change) {
    // The change waits in a until its next frame hook, so a must be active and enabled when this
    // is called.
    T("a").act = std::move(change);
    return Frame();
  }
  Journal Frame() {
    // Clearing first keeps hooks noted between frames out of the result. The journal is returned
    // as a copy, so a later frame doesn't alter it.
    journal.clear();
    engine.RunFrame(0.001f);
    return journal;
  }

  SceneObject* b = nullptr;
  std::map<std::string, Ticker*> tickers_;
};

struct Case {
  const char* name;
  std::function<void(const Cast&)> change;
  Journal during;  // the frame that makes the change
  Journal after;   // the frame after it
};

class HookDispatchCases : public HookDispatchTest, public ::testing::WithParamInterface<Case> {};

TEST_P(HookDispatchCases, LaterHooksSeeTheChange) {
  // The lambda below holds cast by reference. That works because FrameChanging runs the frame, and
  // with it the change, before it returns.
  const Cast cast = Reach();
  EXPECT_EQ(FrameChanging([&cast] { GetParam().change(cast); }), GetParam().during);
  // The change isn't made a second time here, since act is empty by now. This frame shows that its
  // effect lasts.
  EXPECT_EQ(Frame(), GetParam().after);
}

// All frame hooks run before the first late hook: entries 0 to 3 are frame, 4 to 7 are late, both
// in creation order.
const Journal kEveryone{"a:frame", "b:frame", "d:frame", "c:frame", "a:late", "b:late", "d:late", "c:late"};

// In each case the first list is the frame of the change and the second the one after it. Where a
// removes itself, the first list still has "a:frame", because that hook is already running, but no
// "a:late"; the second has neither. Where b is deactivated or destroyed, c drops out with it.
INSTANTIATE_TEST_SUITE_P(
    MidPass, HookDispatchCases,
    ::testing::Values(Case{"DisableALaterComponent",
                           [](const Cast& t) { t.T("b").SetEnabled(false); },
                           {"a:frame", "d:frame", "c:frame", "a:late", "d:late", "c:late"},
                           {"a:frame", "d:frame", "c:frame", "a:late", "d:late", "c:late"}},
                      Case{"DisableAndEnableAgain",
                           [](const Cast& t) {
                             // Only the state at b's turn counts. Off and on again before that
                             // leaves b in its old place between a and d, not at the end.
                             t.T("b").SetEnabled(false);
                             t.T("b").SetEnabled(true);
                           },
                           kEveryone, kEveryone},
                      Case{"DeactivateAnObjectWithChildren",
                           [](const Cast& t) { t.b.SetActive(false); },
                           {"a:frame", "d:frame", "a:late", "d:late"},
                           {"a:frame", "d:frame", "a:late", "d:late"}},
                      Case{"DeactivateTheParentAndReactivateTheChild",
                           [](const Cast& t) {
                             // c goes out with its parent and is then switched off by its own
                             // flag. Reactivating b brings back b alone, since c's own flag still
                             // holds it down.
                             t.b.SetActive(false);
                             t.b.Child(0).SetActive(false);
                             t.b.SetActive(true);
                           },
                           {"a:frame", "b:frame", "d:frame", "a:late", "b:late", "d:late"},
                           {"a:frame", "b:frame", "d:frame", "a:late", "b:late", "d:late"}},
                      Case{"DestroyALaterObject",
                           [](const Cast& t) { t.engine.Destroy(t.b); },
                           {"a:frame", "d:frame", "a:late", "d:late"},
                           {"a:frame", "d:frame", "a:late", "d:late"}},
                      Case{"DestroyALaterComponent",
                           [](const Cast& t) { t.engine.Destroy(t.T("c")); },
                           {"a:frame", "b:frame", "d:frame", "a:late", "b:late", "d:late"},
                           {"a:frame", "b:frame", "d:frame", "a:late", "b:late", "d:late"}},
                      Case{"DestroyItself",
                           [](const Cast& t) { t.engine.Destroy(t.T("a")); },
                           {"a:frame", "b:frame", "d:frame", "c:frame", "b:late", "d:late", "c:late"},
                           {"b:frame", "d:frame", "c:frame", "b:late", "d:late", "c:late"}},
                      Case{"DisableItself",
                           [](const Cast& t) { t.T("a").SetEnabled(false); },
                           {"a:frame", "b:frame", "d:frame", "c:frame", "b:late", "d:late", "c:late"},
                           {"b:frame", "d:frame", "c:frame", "b:late", "d:late", "c:late"}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST_F(HookDispatchTest, AnObjectInactiveFromTheStartJoinsAfterItsFirstFrame) {
  SceneObject& late = engine.CreateObject("e");
  // Deactivated before the ticker is added, so the ticker isn't set up until the change activates
  // the object in the middle of a pass.
  late.SetActive(false);
  Add(late, "e");
  EXPECT_EQ(FrameChanging([&late] { late.SetActive(true); }), kEveryone);  // its first frame is still owed
  Journal withE = kEveryone;
  // Position 4 lies just behind the four frame hooks and before "a:late". e was created last, so
  // it closes both the frame and the late pass.
  withE.insert(withE.begin() + 4, "e:frame");
  withE.push_back("e:late");
  EXPECT_EQ(Frame(), withE);
}

TEST_F(HookDispatchTest, AComponentLeftInertByItsSetUpGetsNoHooks) {
  // The throw comes in the first of the two frames below. The second shows that the set-up isn't
  // tried again and no hook slips through later.
  engine.CreateObject("e").AddComponent<FailingTicker>(journal, "e");
  EXPECT_EQ(Frame(), kEveryone);
  EXPECT_EQ(Frame(), kEveryone);
  EXPECT_TRUE(log.Contains(LogLevel::Exception, "a field the ticker needs"));
}

TEST_F(HookDispatchTest, PhysicsStepsFollowTheSameRules) {
  // This takes out b and, through the tree, c; the next line takes out d by its component flag.
  // Only a is left to step.
  b->SetActive(false);
  T("d").SetEnabled(false);
  journal.clear();
  // Long enough for one physics step, which runs before the frame hooks. The constructor's 0.001 s
  // is still in the accumulator: 0.021 s gives the first step, and the second frame's 0.041 s
  // total gives one more.
  engine.RunFrame(0.02f);
  EXPECT_EQ(journal, (Journal{"a:physics", "a:frame", "a:late"}));
  b->SetActive(true);
  T("d").SetEnabled(true);
  journal.clear();
  engine.RunFrame(0.02f);
  EXPECT_EQ(journal, (Journal{"a:physics", "b:physics", "d:physics", "c:physics", "a:frame", "b:frame", "d:frame",
                              "c:frame", "a:late", "b:late", "d:late", "c:late"}));
}

}  // namespace
}  // namespace jg
