/*
 * Checks that an ApplicationContext holds the state behind the static facades, such as Screen,
 * Input and Log, and the registered class-wide values. Making a context puts it on top as the
 * current one with everything fresh, and ending it brings back the one below with its state as it
 * was left. The tests nest contexts in blocks, so the scopes of the C++ objects set the order in
 * which contexts end. Small local types stand in for game values and facade states.
 */
#include "platform/core/application_context.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/attribution_sdk/attribution_sdk.h"
#include "platform/core/log.h"
#include "platform/core/multicast.h"
#include "platform/core/player_prefs.h"
#include "platform/core/pref_store.h"
#include "platform/core/screen.h"
#include "platform/device/device_info.h"
#include "platform/input/input.h"
#include "tests/support/engine_fixture.h"

namespace jg {
namespace {

// Class-wide values as a game class declares them, registered where they are defined.
struct Tuning {
  static inline int level = 3;
  static inline Multicast<int> changed;
};
// Built during static initialisation, so the values are known before a test makes a context. A
// class-wide value left out here would keep its changes from one context to the next.
const ClassWideValues tuningValues(Tuning::level, Tuning::changed);

// A facade's state that notes when it ends, to show the order states end in.
std::vector<std::string>* endings = nullptr;
template <int N>
struct Noted {
  // The list is set during one test only; at other times the destructor must do nothing. It notes
  // the type's number N, not the value, which that test changes to 10.
  ~Noted() {
    if (endings != nullptr) endings->push_back("state " + std::to_string(N));
  }
  int value = N;
};

// One facade each: what a run may have changed it to, and whether it reads as a fresh process's.
struct Facade {
  // The two functions belong together: after change, isFresh must return false, or the test would
  // prove nothing.
  const char* name;
  std::function<void()> change;
  std::function<bool()> isFresh;
};

// The PlayerPrefs entry keeps a reference to the store, so the store must outlive the returned
// list.
std::vector<Facade> Facades(PrefStore& store) {
  return {
      {"Screen", [] { Screen::SetSize(540, 960); }, [] { return Screen::Width() == 1080 && Screen::Height() == 1920; }},
      {"Input",
       [] {
         Input::State().touches.push_back({});
         Input::State().mouseHeld = true;
       },
       [] { return Input::TouchCount() == 0 && !Input::GetMouseButton(0); }},
      {"PlayerPrefs", [&store] { PlayerPrefs::Install(&store); }, [] { return PlayerPrefs::Store() == nullptr; }},
      {"Device",
       [] {
         // The product name of a fresh process depends on the device, so the check only asks that
         // it is not the one set here.
         DeviceInfo changed;
         changed.productName = "changed";
         Device::Install(changed);
       },
       [] { return Device::Info().productName != "changed"; }},
      {"AttributionSdk", [] { AttributionSdk::GetInstance("k").Connect(); },
       [] { return AttributionSdk::GetInstance("k").ConnectCount() == 0; }},
      {"Class-wide values",
       [] {
         Tuning::level = 9;
         Tuning::changed.Add([](int) {});
       },
       [] { return Tuning::level == 3 && Tuning::changed.Empty(); }},
  };
}

TEST(ApplicationContextTest, ANewContextIsAFreshProcessAndTheOneBeforeComesBackWhenItEnds) {
  // Gives the test a clean state of its own, whatever the process did before.
  const ApplicationContext outer;
  const std::unique_ptr<PrefStore> store = PrefStore::OpenInMemory();
  for (const Facade& facade : Facades(*store)) {
    SCOPED_TRACE(facade.name);
    ASSERT_TRUE(facade.isFresh());
    facade.change();
    // Shows that the change can be seen at all. Otherwise the check in the inner context would
    // pass without a reset.
    ASSERT_FALSE(facade.isFresh());
    {
      const ApplicationContext inner;
      EXPECT_TRUE(facade.isFresh()) << "a new context is the reset";
      facade.change();
    }
    EXPECT_FALSE(facade.isFresh()) << "the outer context's state is as it was left";
  }
}

TEST(ApplicationContextTest, TheLogWritesToTheListenerOfTheCurrentContext) {
  std::vector<std::string> heard;
  const ApplicationContext outer;
  Log::SetStderrEnabled(false);
  // The listener writes to a local declared before the context, so the list is still there for as
  // long as the context can call it.
  Log::SetListener([&heard](LogLevel, std::string_view message) { heard.emplace_back(message); });
  {
    const ApplicationContext inner;
    // Installed in the inner context, so it hears "inside" while the outer listener hears nothing.
    // Once both have ended, the outer listener is in use again without being set a second time.
    testing::LogCapture capture;
    Log::Info("inside");
    EXPECT_EQ(capture.Messages(), std::vector<std::string>{"inside"});
  }
  Log::Info("outside");
  EXPECT_EQ(heard, std::vector<std::string>{"outside"});
}

TEST(ApplicationContextTest, StatesAreMadeWhenFirstAskedForAndEndInTheReverseOrder) {
  std::vector<std::string> ended;
  endings = &ended;
  {
    ApplicationContext context;
    // State 2 is asked for before state 1, so the expected order of endings, 1 then 2, follows
    // from when they were made and not from their numbers.
    EXPECT_EQ(ApplicationContext::State<Noted<2>>().value, 2);
    ApplicationContext::State<Noted<1>>().value = 10;
    EXPECT_EQ(context.Get<Noted<1>>().value, 10) << "one state per type and context";
  }
  // The pointer must not outlive the local list it points to.
  endings = nullptr;
  EXPECT_EQ(ended, (std::vector<std::string>{"state 1", "state 2"}));
}

TEST(ApplicationContextTest, NestedContextsEndInsideOut) {
  const ApplicationContext first;
  Tuning::level = 4;
  {
    const ApplicationContext second;
    Tuning::level = 5;
    {
      const ApplicationContext third;
      EXPECT_EQ(&ApplicationContext::Current(), &third);
      // The third context starts from the declared value, not from the 5 of the context around it.
      // As the blocks close, 5 and then 4 come back.
      EXPECT_EQ(Tuning::level, 3);
    }
    EXPECT_EQ(&ApplicationContext::Current(), &second);
    EXPECT_EQ(Tuning::level, 5);
  }
  EXPECT_EQ(&ApplicationContext::Current(), &first);
  EXPECT_EQ(Tuning::level, 4);
}

}  // namespace
}  // namespace jg
