/*
 * Checks that TransformWatch notices transform writes on an object and its ancestors, up to but
 * not including a stop object. A watch is aimed with Retarget, Record takes the baseline, and
 * Changed compares against it until the next Record.
 */
#include "platform/physics/transform_watch.h"

#include <gtest/gtest.h>

#include "tests/support/engine_fixture.h"

namespace jg {
namespace {

class TransformWatchTest : public testing::EngineTest {
 protected:
  // Record comes last so that the watch starts out unchanged. A null stopAt watches the whole
  // chain up to the root.
  TransformWatch WatchOf(const SceneObject& object, const SceneObject* stopAt) {
    TransformWatch watch(object, WatchOwner::Body, SlotId{});
    watch.Retarget(object, stopAt);
    watch.Record();
    return watch;
  }
};

TEST_F(TransformWatchTest, SeesWritesAlongTheChainUpToTheStop) {
  SceneObject& body = engine.CreateObject("body");
  SceneObject& arm = body.CreateChild("arm");
  SceneObject& hand = arm.CreateChild("hand");
  TransformWatch watch = WatchOf(hand, &body);
  EXPECT_FALSE(watch.Changed());

  body.SetPosition({1, 0, 0});
  EXPECT_FALSE(watch.Changed()) << "the body's own moves are the body's business";
  arm.SetLocalScale({2, 2, 1});
  EXPECT_TRUE(watch.Changed());
  // Without a new baseline the arm's write would still count, and the check on the hand below
  // would prove nothing.
  watch.Record();
  hand.SetLocalRotation(10);
  EXPECT_TRUE(watch.Changed());
}

TEST_F(TransformWatchTest, RootObjectWatchesOnlyItself) {
  SceneObject& coin = engine.CreateObject("coin");
  TransformWatch watch = WatchOf(coin, nullptr);
  engine.CreateObject("elsewhere").SetPosition({1, 1, 0});
  EXPECT_FALSE(watch.Changed());
  coin.SetPosition({1, 1, 0});
  EXPECT_TRUE(watch.Changed());
}

TEST_F(TransformWatchTest, MovingUnderAnotherParentIsSeenEvenWhenTheCountsAddUpTheSame) {
  SceneObject& chunkA = engine.CreateObject("chunk a");
  SceneObject& chunkB = engine.CreateObject("chunk b");
  SceneObject& holder = chunkA.CreateChild("holder");
  SceneObject& coin = holder.CreateChild("coin");
  chunkB.SetPosition({0, 0, 0});
  chunkB.SetPosition({0, 0, 0});
  chunkB.SetPosition({0, 0, 0});
  TransformWatch watch = WatchOf(coin, nullptr);

  // The holder writes its own transform when it moves, so look one level further: two chunks the
  // holder could sit under, same summed counts, different places.
  holder.SetParent(&chunkB);
  EXPECT_TRUE(watch.Changed());
  // Record also takes in the new chain without another Retarget, so chunk a's later write goes
  // unnoticed.
  watch.Record();
  chunkA.SetPosition({0, 0, 0});
  EXPECT_FALSE(watch.Changed()) << "no longer under chunk a";
}

}  // namespace
}  // namespace jg
