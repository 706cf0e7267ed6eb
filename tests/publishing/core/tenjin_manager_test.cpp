/*
 * Checks when the manager connects to the attribution SDK, in which order it connects and sends
 * events, and that its key stays out of all output. The fixture sends the SDK's records to a
 * temporary file and sets the key before any frame runs. Tests then drive frames, pauses or events
 * and compare the SDK's counters, the captured log and that file.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/attribution_sdk/attribution_sdk.h"
#include "publishing/core/tenjin_manager.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/run_game.h"

namespace jg {
namespace {

class TenjinManagerTest : public testing::EngineTest {
 protected:
  TenjinManagerTest() {
    AttributionSdk::SetOutputFile(dir.Path() / "attribution.jsonl");
    tenjin.APIKEY = "very-secret-key";
  }
  AttributionSdk& Sdk() { return AttributionSdk::GetInstance("very-secret-key"); }
  // Reads the whole file afresh on each call; a file that cannot be opened gives an empty string.
  std::string Recorded() {
    std::ifstream in(dir.Path() / "attribution.jsonl");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  testing::TempDir dir;
  // The engine is a base-class member, so it exists before this initializer runs and outlives the
  // reference.
  TenjinManager& tenjin = engine.CreateObject("QelManager").AddComponent<TenjinManager>();
};

TEST_F(TenjinManagerTest, ConnectsOnTheFirstFrameAndOnEveryResume) {
  EXPECT_FALSE(tenjin.IsConnected());
  RunFrames(1);
  EXPECT_EQ(Sdk().ConnectCount(), 1);
  engine.SetApplicationPaused(true);
  EXPECT_EQ(Sdk().ConnectCount(), 1) << "pausing does nothing";
  engine.SetApplicationPaused(false);
  engine.SetApplicationPaused(true);
  engine.SetApplicationPaused(false);
  // One connect from the first frame plus one for each of two resumes makes 3.
  EXPECT_EQ(Sdk().ConnectCount(), 3);
}

TEST_F(TenjinManagerTest, AnEventBeforeTheFirstFrameConnectsFirst) {
  // No frame has run, so the connect counted below comes from this call.
  tenjin.SendEvent("height_reached_100");
  EXPECT_EQ(Sdk().ConnectCount(), 1);
  EXPECT_EQ(Sdk().SentEvents(), (std::vector<std::string>{"height_reached_100"}));
  const auto messages = log.Messages();
  // Stops the test here if entries are lacking, since the indexing below would run past the end.
  ASSERT_GE(messages.size(), 2u);
  EXPECT_EQ(messages[0], "Attribution connect");
  EXPECT_EQ(messages[1], "Attribution event height_reached_100");
}

TEST_F(TenjinManagerTest, TheKeyAppearsNeitherInTheLogNorInTheRecord) {
  RunFrames(1);
  tenjin.SendEvent("P250");
  const std::string recorded = Recorded();
  // These two finds prove the record was written; an empty one would pass the key check trivially.
  EXPECT_NE(recorded.find("\"call\":\"connect\""), std::string::npos);
  EXPECT_NE(recorded.find("\"name\":\"P250\""), std::string::npos);
  EXPECT_EQ(recorded.find("very-secret-key"), std::string::npos);
  for (const std::string& message : log.Messages()) {
    EXPECT_EQ(message.find("very-secret-key"), std::string::npos);
  }
}

}  // namespace
}  // namespace jg
