/*
 * Checks Multicast through handlers that append to a shared calls vector, so one comparison shows
 * who ran, with which value and in what order. The cases cover duplicates, changes to the list
 * during a raise, handlers that throw, and handlers whose owning component has been destroyed.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/multicast.h"
#include "tests/support/engine_fixture.h"

namespace jg {
namespace {

struct Listener {
  explicit Listener(std::vector<std::string>& calls, std::string name) : calls(calls), name(std::move(name)) {}
  void Heard(int value) { calls.push_back(name + std::to_string(value)); }
  void Other(int value) { calls.push_back(name + "other" + std::to_string(value)); }
  std::vector<std::string>& calls;
  std::string name;
};

TEST(MulticastTest, CallsInOrderAllowsDuplicatesAndRemovesOneMatch) {
  std::vector<std::string> calls;
  Listener a(calls, "a"), b(calls, "b");
  Multicast<int> event;
  event.Raise(0);  // an empty list does nothing
  event.Add(&a, &Listener::Heard);
  event.Add(&b, &Listener::Heard);
  event.Add(&a, &Listener::Heard);
  event.Add(&a, &Listener::Other);
  event.Raise(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "a1", "aother1"}));

  calls.clear();
  // The list is a, b, a, aother at this point. One Remove takes out a single match, the later one,
  // so a still comes before b in the next raise.
  event.Remove(&a, &Listener::Heard);
  event.Remove(&b, &Listener::Other);  // not subscribed: nothing happens
  event.Raise(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"a2", "b2", "aother2"}));
}

TEST(MulticastTest, RaiseCallsTheListAsItStoodWhenItBegan) {
  std::vector<std::string> calls;
  Multicast<int> event;
  Listener late(calls, "late");
  // Declared before the first handler, which captures it by reference, and filled in by the second
  // Add; the handler reads it only once Raise runs.
  SubscriptionId second = 0;
  event.Add([&](int value) {
    calls.push_back("first" + std::to_string(value));
    event.Add(&late, &Listener::Heard);  // joins for the next raise only
    event.Remove(second);                // still called in this raise
  });
  second = event.Add([&](int value) { calls.push_back("second" + std::to_string(value)); });

  event.Raise(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"first1", "second1"}));
  calls.clear();
  event.Raise(2);
  // The handler adds late a second time during this raise, yet late2 appears once. Its repeated
  // Remove of an id already gone changes nothing.
  EXPECT_EQ(calls, (std::vector<std::string>{"first2", "late2"}));
}

TEST(MulticastTest, ThrowingHandlerIsLoggedAndTheRaiseGoesOn) {
  testing::LogCapture log;
  std::vector<std::string> calls;
  Multicast<int> event;
  event.Add([&](int) { calls.push_back("before"); });
  const SubscriptionId thrower = event.Add([](int) { throw std::runtime_error("handler failed"); });
  event.Add([&](int) { calls.push_back("after"); });
  event.Add([](int) { throw 42; });  // not even a std::exception

  event.Raise(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"before", "after"}));
  EXPECT_TRUE(log.Contains(LogLevel::Exception, "handler failed"));
  EXPECT_TRUE(log.Contains(LogLevel::Exception, "Unknown exception"));

  // The raise ended cleanly, so removals are dropped again instead of piling up.
  event.Remove(thrower);
  for (int i = 0; i < 100000; ++i) {
    const SubscriptionId id = event.Add([](int) {});
    event.Remove(id);
  }
  // Four handlers minus the removed thrower leaves three; the 100000 short-lived ones must leave
  // no storage behind. The handler that throws 42 is one of the three.
  EXPECT_EQ(event.StoredCount(), 3u);
  calls.clear();
  event.Raise(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"before", "after"}));
}

class Subscriber : public Component {
 public:
  void Heard(int value) { heard.push_back(value); }
  std::vector<int> heard;
};

TEST(MulticastOwnerTest, DestroyedOwnersAreSkipped) {
  testing::LogCapture log;
  Engine engine;
  Multicast<int> event;
  SceneObject& object = engine.CreateObject("listener");
  Subscriber& subscriber = object.AddComponent<Subscriber>();
  event.Add(&subscriber, &Subscriber::Heard);
  event.Raise(1);
  EXPECT_EQ(subscriber.heard, (std::vector<int>{1}));
  EXPECT_EQ(event.Count(), 1u);

  engine.Destroy(object);
  engine.RunFrame(1.0f / 60);
  // Nobody called Remove here: the subscription stops counting because its owner is gone. From
  // here on the subscriber reference must not be used either.
  EXPECT_EQ(event.Count(), 0u);
  event.Raise(2);  // would touch freed memory if the owner were not skipped (the sanitizer build checks)
}

}  // namespace
}  // namespace jg
