// How long routines, delayed calls and scenes live against the game code that runs them: frames freed
// before their owners, loads that wait while game code runs, a clock that always ends its frame, inert
// components that stay quiet, and pause holding game-time waits.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/routine.h"
#include "platform/core/setup_error.h"
#include "tests/support/engine_fixture.h"

namespace jg {
namespace {

using Journal = std::vector<std::string>;

// A base class rather than a member of the fixture, and listed before EngineTest: bases are built
// in order and destroyed in reverse, so the journal is still there when the engine frees its
// components and their destructors write to it.
struct JournalHolder {
  Journal journal;
};

// Notes its own end, and what its routines' locals see of it when their frames go.
class Owner : public Component {
 public:
  Owner(Journal& journal, std::string label) : journal_(journal), label_(std::move(label)) {}
  ~Owner() override { journal_.push_back(label_ + ":freed"); }

  // A local that reads its component when the routine's frame goes, as a scope guard does.
  class Guard {
   public:
    explicit Guard(Owner& owner) : owner_(owner) {}
    // Reads the owner's members, so the owner must still be alive at this point. That is why the
    // tests expect "guard released" before "freed".
    ~Guard() { owner_.journal_.push_back(owner_.label_ + ":guard released"); }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

   private:
    Owner& owner_;
  };

  // Has no end of its own. The guard lives in the coroutine's frame, so it is released only when
  // the engine destroys that frame.
  Routine Guarded() {
    const Guard guard(*this);
    while (true) {
      co_await NextFrame{};
    }
  }
  // Waits before it notes anything, so a routine started between frames adds one entry for each
  // frame run after it.
  Routine Work() {
    while (true) {
      co_await NextFrame{};
      journal_.push_back(label_ + ":worked");
    }
  }
  Routine AwaitOther(Owner& other) {
    // Work does not return, so the line below could run only if the wait were wrongly ended as if
    // it had finished.
    co_await other.Work();
    journal_.push_back(label_ + ":after other");
  }
  Routine LoadBeforeWaiting(std::string scene) {
    // The call returns to a routine that is still running. If the load happened inside it, the
    // owner and this very frame would be gone before the next line.
    GetEngine().LoadScene(scene);
    journal_.push_back(label_ + ":still running");
    co_await NextFrame{};
  }
  Routine WaitSeconds(float seconds) {
    co_await Seconds{seconds};
    journal_.push_back(label_ + ":waited");
  }
  Routine Until(std::function<bool()> ready) {
    // The inner lambda may refer to the parameter, because a coroutine keeps its parameters in its
    // frame for as long as it waits.
    co_await WaitUntil{[&ready] { return ready(); }};
    journal_.push_back(label_ + ":condition held");
  }
  void Ring() { journal_.push_back(label_ + ":rang"); }

  // Empty callbacks are skipped. A callback that is set can also run during teardown, so its
  // captures must live that long or it must be cleared first.
  std::function<void()> onEnabled;
  std::function<void()> onDisabled;
  std::function<void()> onFirstFrame;

  void OnEnabled() override {
    if (onEnabled) onEnabled();
  }
  void OnDisabled() override {
    if (onDisabled) onDisabled();
  }
  void OnFirstFrame() override {
    if (onFirstFrame) onFirstFrame();
  }

 private:
  Journal& journal_;
  std::string label_;
};

long CountOf(const Journal& journal, const std::string& entry) {
  return std::count(journal.begin(), journal.end(), entry);
}

class EngineLifetimeTest : public JournalHolder, public testing::EngineTest {
 protected:
  Owner& MakeOwner(const std::string& label) { return engine.CreateObject(label).AddComponent<Owner>(journal, label); }
};

TEST_F(EngineLifetimeTest, RoutineFramesGoBeforeTheirOwnersOnEveryPath) {
  struct Path {
    const char* name;
    std::function<void(Engine&, Owner&)> end;
  };
  const Path paths[] = {
      {"destroying the object",
       [](Engine& engine, Owner& owner) {
         engine.Destroy(owner.Object());
         engine.RunFrame(0.01f);
       }},
      {"destroying the component",
       [](Engine& engine, Owner& owner) {
         engine.Destroy(owner);
         engine.RunFrame(0.01f);
       }},
      {"a scene load", [](Engine& engine, Owner&) { engine.LoadScene("Empty"); }},
  };
  // The load in the third path is asked for by the test itself, outside a frame and outside game
  // code, so it happens at once and needs no frame after it. The two destroys do need one.
  engine.RegisterScene("Empty", [](Scene&) {});
  for (const Path& path : paths) {
    SCOPED_TRACE(path.name);
    journal.clear();
    Owner& owner = MakeOwner("owner");
    owner.StartRoutine(owner.Guarded());
    RunFrames(2);
    path.end(engine, owner);
    // Both entries in this order: first the routine's frame goes, then the component it reads.
    EXPECT_EQ(journal, (Journal{"owner:guard released", "owner:freed"}));
  }
}

TEST(EngineShutdownTest, RoutineFramesGoBeforeTheirOwners) {
  const testing::LogCapture log;
  Journal journal;
  {
    // Here no destroy or load is asked for; the end of the block destroys the engine with the
    // routine still waiting. The journal lies outside the block and so can be read afterwards.
    Engine engine{EngineConfig{.seed = 1, .headless = true}};
    Owner& owner = engine.CreateObject("owner").AddComponent<Owner>(journal, "owner");
    owner.StartRoutine(owner.Guarded());
    engine.RunFrame(0.01f);
  }
  EXPECT_EQ(journal, (Journal{"owner:guard released", "owner:freed"}));
}

TEST_F(EngineLifetimeTest, AnAwaitedRoutineEndsWithItsOwnComponent) {
  Owner& waiter = MakeOwner("waiter");
  Owner& other = MakeOwner("other");
  // The waiter starts the chain, but the inner routine runs on the other component. Destroying
  // either of them has to end it.
  waiter.StartRoutine(waiter.AwaitOther(other));
  RunFrames(2);
  EXPECT_EQ(CountOf(journal, "other:worked"), 2);
  engine.Destroy(other.Object());
  engine.RunFrame(kFrame);  // torn down at the end of this frame
  // Taken after the teardown frame, since the inner routine may still run once during that frame.
  const long workedBefore = CountOf(journal, "other:worked");
  RunFrames(3);
  EXPECT_EQ(CountOf(journal, "other:worked"), workedBefore) << "nothing runs on the freed component";
  EXPECT_EQ(CountOf(journal, "waiter:after other"), 0) << "the chain waiting on it ends as a whole";
  // The waiter itself is alive, yet its routine must be gone and not left waiting for something
  // that cannot finish.
  EXPECT_EQ(engine.Routines().RunningCountOf(&waiter), 0u);
}

TEST_F(EngineLifetimeTest, TheFrameClockTakesOnlyFiniteNonNegativeTime) {
  // Comparisons with NaN are false, so a simple clamp can let it through; the table therefore
  // tests it apart from the infinities. NaN counts as 0, while positive infinity becomes the
  // largest value allowed.
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    float timeScale;
    float realSeconds;
    float expectedDelta;
  };
  const Case cases[] = {
      {"infinite time scale", kInfinity, 0.02f, 0.02f * FrameClock::kMaximumTimeScale},
      {"NaN time scale", kNaN, 0.02f, 0.0f},
      {"negative time scale", -2.0f, 0.02f, 0.0f},
      {"NaN frame", 1.0f, kNaN, 0.0f},
      {"infinite frame", 1.0f, kInfinity, FrameClock::kMaximumFrame},
      {"negative infinite frame", 1.0f, -kInfinity, 0.0f},
      {"largest scale and longest frame", kInfinity, kInfinity,
       FrameClock::kMaximumFrame * FrameClock::kMaximumTimeScale},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FrameClock clock;
    clock.SetTimeScale(c.timeScale);
    clock.BeginFrame(c.realSeconds);
    EXPECT_FLOAT_EQ(clock.DeltaTime(), c.expectedDelta);
    EXPECT_TRUE(std::isfinite(clock.Time()));
    EXPECT_GE(clock.UnscaledDeltaTime(), 0.0f);
    int steps = 0;
    // The second condition ends the loop even if the clock kept granting steps: it stops at two
    // over the limit, and the check below then fails instead of the test hanging.
    while (clock.TakePhysicsStep() && steps <= FrameClock::kMaximumStepsPerFrame + 1) {
      ++steps;
    }
    EXPECT_LE(steps, FrameClock::kMaximumStepsPerFrame) << "catch-up is bounded";
  }
}

TEST_F(EngineLifetimeTest, AFrameAtAnInfiniteTimeScaleEnds) {
  Time::SetTimeScale(std::numeric_limits<float>::infinity());
  // Getting past this call is most of the test: physics steps to catch up with endless time would
  // keep the frame from ending.
  engine.RunFrame(std::numeric_limits<float>::infinity());
  engine.RunFrame(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(engine.FrameCount(), 2);
}

TEST_F(EngineLifetimeTest, AnOnDisabledThatTurnsItsObjectBackOnKeepsTheNewRoutine) {
  Owner& owner = MakeOwner("owner");
  // Set after the component was added and enabled, so no routine has started yet. The only one to
  // count later is the one from the second OnEnabled.
  owner.onEnabled = [&owner] { owner.StartRoutine(owner.Work()); };
  bool turnBackOn = true;
  owner.onDisabled = [&] {
    // The exchange lets this happen once. The object is switched on again while the outer
    // SetActive(false) is still at work, and that call must not go on to stop the routine just
    // started.
    if (std::exchange(turnBackOn, false)) owner.Object().SetActive(true);
  };
  RunFrames(1);
  owner.Object().SetActive(false);
  EXPECT_TRUE(owner.Object().ActiveInHierarchy());
  EXPECT_EQ(engine.Routines().RunningCountOf(&owner), 1u) << "the routine its new OnEnabled started";
  journal.clear();
  RunFrames(2);
  EXPECT_EQ(CountOf(journal, "owner:worked"), 2);
  owner.onDisabled = nullptr;  // its teardown comes after this test's locals are gone
}

TEST_F(EngineLifetimeTest, AThrowingConditionEndsOnlyItsOwnRoutine) {
  // First in line on purpose: its exception comes before the routines of the other component in
  // the same pass, which must still get their turn.
  Owner& first = MakeOwner("first");
  Owner& second = MakeOwner("second");
  // Holds back at the first test, as the wait begins, and throws at the next, inside a routine pass.
  first.StartRoutine(first.Until([tests = 0]() mutable -> bool {
    if (++tests > 1) throw std::runtime_error("condition failed");
    return false;
  }));
  bool ready = false;
  second.StartRoutine(second.Until([&ready] { return ready; }));
  second.StartRoutine(second.Work());
  RunFrames(2);
  // Set after two frames, so the condition is seen to hold in the third, the same frame that
  // brings the count of "worked" to 3.
  ready = true;
  RunFrames(1);
  EXPECT_TRUE(log.Contains(LogLevel::Exception, "condition failed"));
  EXPECT_EQ(CountOf(journal, "second:worked"), 3) << "later routines of the pass still ran";
  EXPECT_EQ(CountOf(journal, "second:condition held"), 1);
  EXPECT_EQ(engine.Routines().RunningCountOf(&first), 0u);
}

TEST_F(EngineLifetimeTest, GameCodeBetweenFramesLoadsAtTheNextFrameEnd) {
  engine.RegisterScene("Next", [](Scene&) {});
  Owner& owner = MakeOwner("owner");
  // Starting a routine runs it up to its first wait, so LoadScene has been called by the time this
  // returns. Although no engine frame is running, the load is put off until the end of the next
  // one.
  owner.StartRoutine(owner.LoadBeforeWaiting("Next"));
  EXPECT_EQ(engine.ActiveScene().Name(), "Untitled") << "its own frame is still running";
  EXPECT_EQ(CountOf(journal, "owner:still running"), 1);
  engine.RunFrame(0.01f);
  EXPECT_EQ(engine.ActiveScene().Name(), "Next");
  EXPECT_EQ(CountOf(journal, "owner:freed"), 1);
}

TEST_F(EngineLifetimeTest, ASceneBuilderMayRegisterItsOwnSceneAgain) {
  std::vector<std::string> built;
  std::function<void(Scene&)> builder;
  // Registering the scene again replaces the function that is running at that moment. The engine
  // has to keep the old one alive until it returns.
  builder = [&](Scene& scene) {
    const std::string name = scene.Name() + " built";  // read from the capture after the re-register
    engine.RegisterScene("Level", [&built](Scene&) { built.push_back("replacement"); });
    built.push_back(name);
  };
  // A string of 64 characters is too long to be stored inside the string object, so its text lies
  // on the heap and goes with the function if that is freed too early.
  engine.RegisterScene("Level", [&builder, label = std::string(64, 'x')](Scene& scene) {
    builder(scene);
    builder = nullptr;  // captures of this very builder are read once more here
    (void)label.size();
  });
  engine.LoadScene("Level");
  engine.LoadScene("Level");
  // The first load runs the old builder to its end; the replacement only comes into use with the
  // second load.
  EXPECT_EQ(built, (std::vector<std::string>{"Level built", "replacement"}));
}

TEST_F(EngineLifetimeTest, AnInertComponentGetsNoRoutinesAndNoDelayedCalls) {
  Owner& owner = MakeOwner("owner");
  owner.Invoke(&Owner::Ring, 0.1f);
  owner.StartRoutine(owner.Work());
  // The exception in the first frame makes the component inert. The call and the routine set up
  // before it must be dropped, and those asked for afterwards refused.
  owner.onFirstFrame = [] { throw MissingFieldError("a field is missing"); };
  RunFrames(1);
  ASSERT_TRUE(owner.IsInert());
  owner.StartRoutine(owner.Work());
  owner.Invoke(&Owner::Ring, 0.0f);
  // Long enough for the first delayed call, due after 0.1 s, to have rung if it were still
  // waiting.
  RunFrames(10);
  EXPECT_EQ(CountOf(journal, "owner:rang"), 0);
  EXPECT_EQ(CountOf(journal, "owner:worked"), 0);
  EXPECT_EQ(engine.Routines().RunningCountOf(&owner), 0u);
}

TEST_F(EngineLifetimeTest, PauseHoldsGameTimeWaitsAndLetsRealTimeGoOn) {
  Owner& owner = MakeOwner("owner");
  owner.StartRoutine(owner.WaitSeconds(0.5f));
  owner.Invoke(&Owner::Ring, 0.5f);
  RunFrames(15, 0.02f);  // 0.3 s
  engine.SetApplicationPaused(true);
  // Read after pausing, so that the difference below covers only the 60 paused frames: 60 x 0.02 =
  // 1.2 s.
  const double unscaledAtPause = engine.Clock().UnscaledTime();
  RunFrames(60, 0.02f);  // far past both deadlines, all of it paused
  EXPECT_EQ(CountOf(journal, "owner:waited"), 0);
  EXPECT_EQ(CountOf(journal, "owner:rang"), 0);
  EXPECT_FLOAT_EQ(engine.Clock().DeltaTime(), 0.0f);
  EXPECT_NEAR(engine.Clock().UnscaledTime() - unscaledAtPause, 1.2, 1e-6);
  engine.SetApplicationPaused(false);
  // 15 + 9 = 24 frames of 0.02 s make 0.48 s, just short of 0.5 s. Had paused time counted, both
  // waits would be long over.
  RunFrames(9, 0.02f);  // 0.48 s of game time
  EXPECT_EQ(CountOf(journal, "owner:waited"), 0);
  // Two frames, reaching 0.52 s. One would land exactly on 0.5 s, where rounding could decide the
  // result.
  RunFrames(2, 0.02f);
  EXPECT_EQ(CountOf(journal, "owner:waited"), 1);
  EXPECT_EQ(CountOf(journal, "owner:rang"), 1);
}

}  // namespace
}  // namespace jg
