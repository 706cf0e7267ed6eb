/*
 * Checks how RemoteConf takes over settings from the remote settings service and reports them. The
 * service is installed first, then the component that listens to it, and the answer arrives some
 * frames later. The values are static members of RemoteConf, so the tests read them through the
 * class, while the analytics events are read back from the log. Covered are a service that stays
 * silent, full and partial answers, repeated completions, a scene change, and values outside their
 * bounds.
 */
#include "game/flow/remote_conf.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/services/remote_settings_service.h"
#include "tests/support/round_scene_fixture.h"

namespace jg {
namespace {

constexpr const char* kEventPrefix = "Analytics event REMOTE_SETTINGS_LOADED ";

class RemoteConfTest : public testing::SceneTest {
 protected:
  // The service answers 0.5 s after its first frame, or never without a source.
  RemoteSettingsService& StartService(std::optional<RemoteSettingsService::Source> source) {
    // Without a source the service never completes. The delay inside a source is in seconds, and
    // 0.0 gives an answer within the first two frames.
    RemoteSettingsService& service = engine.AddSystem<RemoteSettingsService>(std::move(source));
    engine.CreateObject("RemoteConf").AddComponent<RemoteConf>();
    return service;
  }

  std::vector<std::string> Events() const {
    std::vector<std::string> events;
    for (const std::string& message : log.Messages()) {
      // Searching backwards from position 0 can match only at the very start, so this is a "starts
      // with" test. What follows the prefix is the event's JSON text.
      if (message.rfind(kEventPrefix, 0) == 0) events.push_back(message.substr(std::string(kEventPrefix).size()));
    }
    return events;
  }
};

TEST_F(RemoteConfTest, ClassDefaultsHoldWhileTheServiceNeverAnswers) {
  // A fresh application context holds the values the class declares.
  EXPECT_EQ(RemoteConf::InterFreq, 1);
  EXPECT_FLOAT_EQ(RemoteConf::GravityScale, 1.0f);
  EXPECT_FLOAT_EQ(RemoteConf::Drag, 0.9f);

  StartService(std::nullopt);
  // 200 frames of 1/64 s are a little over three seconds, far beyond the half second the other
  // tests use for an answer.
  Step(200);
  EXPECT_EQ(RemoteConf::InterFreq, 1);
  EXPECT_FLOAT_EQ(RemoteConf::GravityScale, 1.0f);
  EXPECT_FLOAT_EQ(RemoteConf::Drag, 0.9f);
  EXPECT_TRUE(Events().empty());
  EXPECT_EQ(CountInfo("RemoteConf fetching remote settings"), 1) << "the before-fetch notification is heard";
}

struct Answer {
  const char* name;
  nlohmann::json values;
  int interFreq;
  float gravityScale;
  float drag;
  // Compared as text, so the order of the keys and the way numbers are written (1.0, not 1) count
  // as well.
  const char* event;
};

class RemoteConfAnswerTest : public RemoteConfTest, public ::testing::WithParamInterface<Answer> {};

TEST_P(RemoteConfAnswerTest, AnAnswerReplacesTheValuesAndReportsThemInOrder) {
  const Answer& answer = GetParam();
  StartService(RemoteSettingsService::Source{answer.values, 0.5});
  Step(31);  // 0.484 s
  EXPECT_EQ(RemoteConf::InterFreq, 1) << "still the class default";
  EXPECT_TRUE(Events().empty());

  // The delay runs from the service's first frame, so 0.5 s, or 32 frames, is over in the 33rd: 31
  // above and 2 here.
  Step(2);
  EXPECT_EQ(RemoteConf::InterFreq, answer.interFreq);
  EXPECT_FLOAT_EQ(RemoteConf::GravityScale, answer.gravityScale);
  EXPECT_FLOAT_EQ(RemoteConf::Drag, answer.drag);
  EXPECT_EQ(Events(), std::vector<std::string>{answer.event});
}

// An answer without "inter_freq" sets 2, although the class default is 1. The fallback used once
// an answer has arrived is thus a different number from the one that holds before it.
INSTANTIATE_TEST_SUITE_P(Answers, RemoteConfAnswerTest,
                         ::testing::Values(Answer{"no keys", nlohmann::json::object(), 2, 1.0f, 0.9f,
                                                  R"({"inter_freq":2,"GravityScale":1.0,"Drag":0.9})"},
                                           Answer{"all keys",
                                                  {{"inter_freq", 3}, {"gravity_scale", 0.5}, {"drag", 1.25}},
                                                  3,
                                                  0.5f,
                                                  1.25f,
                                                  R"({"inter_freq":3,"GravityScale":0.5,"Drag":1.25})"},
                                           Answer{"only the pacing",
                                                  {{"inter_freq", 5}},
                                                  5,
                                                  1.0f,
                                                  0.9f,
                                                  R"({"inter_freq":5,"GravityScale":1.0,"Drag":0.9})"}),
                         [](const ::testing::TestParamInfo<Answer>& info) {
                           std::string name = info.param.name;
                           // Test names may not contain spaces, so "all keys" becomes "all_keys".
                           for (char& c : name) c = c == ' ' ? '_' : c;
                           return name;
                         });

TEST_F(RemoteConfTest, EveryCompletionOverwritesTheValuesAndSendsAnEvent) {
  RemoteSettingsService& service =
      StartService(RemoteSettingsService::Source{{{"gravity_scale", 0.5}, {"drag", 2.0}}, 0.0});
  Step(2);
  ASSERT_EQ(Events().size(), 1u);
  // One completion logs a line starting with 1 and a line starting with 2, and the second one
  // carries the values now in force.
  EXPECT_EQ(CountInfo("HandleRemoteSettings 2 InterFreq 2 GravityScale 0.5 Drag 2"), 1);

  // Changed by hand so that the next completion has something to overwrite. Gravity returns to the
  // answered 0.5. The pacing has no key in the answer, yet it goes back to 2 and does not stay at
  // 9.
  RemoteConf::GravityScale = 7.0f;
  RemoteConf::InterFreq = 9;
  service.Completed.Raise(true, false, 200);  // the service's next refresh
  EXPECT_FLOAT_EQ(RemoteConf::GravityScale, 0.5f);
  EXPECT_EQ(RemoteConf::InterFreq, 2);
  EXPECT_EQ(Events().size(), 2u);
  EXPECT_EQ(CountInfo("HandleRemoteSettings 1 "), 2);
}

TEST_F(RemoteConfTest, KeepsListeningAcrossSceneLoads) {
  StartService(RemoteSettingsService::Source{{{"inter_freq", 4}}, 0.5});
  // One frame starts the service's clock, and the scene then changes well before the answer is
  // due.
  Step();
  engine.RegisterScene("GameScene", [](Scene&) {});
  ASSERT_TRUE(engine.LoadScene("GameScene"));
  EXPECT_NE(engine.Find("RemoteConf"), nullptr);

  // 40 frames are 0.625 s, enough for the 0.5 s delay. A single event shows that the load did not
  // leave a second listener behind.
  Step(40);
  EXPECT_EQ(RemoteConf::InterFreq, 4);
  EXPECT_EQ(Events().size(), 1u);
}

struct BoundsCase {
  const char* name;
  nlohmann::json values;
  int interFreq;
  float gravityScale;
  float drag;
  // Listed in the order the warnings are expected, since the test compares the two lists by
  // position.
  std::vector<std::string> warnedKeys;
};

// GoogleTest finds this by its name and prints the case's name in failure messages in place of the
// raw struct.
void PrintTo(const BoundsCase& c, std::ostream* out) { *out << c.name; }

class RemoteConfBoundsTest : public RemoteConfTest, public ::testing::WithParamInterface<BoundsCase> {};

TEST_P(RemoteConfBoundsTest, AValueOutsideItsBoundsKeepsTheCurrentOneWithOneWarning) {
  const BoundsCase& c = GetParam();
  StartService(RemoteSettingsService::Source{c.values, 0.0});
  Step(2);
  EXPECT_EQ(RemoteConf::InterFreq, c.interFreq);
  EXPECT_FLOAT_EQ(RemoteConf::GravityScale, c.gravityScale);
  EXPECT_FLOAT_EQ(RemoteConf::Drag, c.drag);
  std::vector<std::string> warnings;
  for (const testing::LogEntry& entry : log.entries) {
    if (entry.level == LogLevel::Warning) warnings.push_back(entry.message);
  }
  // Must be an ASSERT: the loop below uses one index for both lists and would run past the end of
  // the shorter one.
  ASSERT_EQ(warnings.size(), c.warnedKeys.size());
  for (std::size_t i = 0; i < warnings.size(); ++i) {
    // The key is looked for with its quotation marks, so a longer key that merely contains it does
    // not match.
    EXPECT_NE(warnings[i].find("\"" + c.warnedKeys[i] + "\""), std::string::npos) << warnings[i];
  }
  // A rejected value does not hold back the report: one event still goes out, with the old value
  // for that key.
  EXPECT_EQ(Events().size(), 1u) << "the values in force are still reported";
}

// Zero is refused for gravity but accepted for drag and pacing. Gravity may go up to 100 at least,
// while 1e38 is refused although it fits a float. 1e300 does not fit, so the bounds have to hold
// for the number as received. A refused pacing of -1 leaves the class default 1, whereas a missing
// key gives 2.
INSTANTIATE_TEST_SUITE_P(
    Answers, RemoteConfBoundsTest,
    ::testing::Values(BoundsCase{"rising_for_ever", {{"gravity_scale", -5}}, 2, 1.0f, 0.9f, {"gravity_scale"}},
                      BoundsCase{
                          "floating_for_ever", {{"gravity_scale", 0}, {"drag", 0}}, 2, 1.0f, 0.0f, {"gravity_scale"}},
                      BoundsCase{"gone_in_a_frame", {{"gravity_scale", 1e38}}, 2, 1.0f, 0.9f, {"gravity_scale"}},
                      BoundsCase{"past_the_float_range",
                                 {{"gravity_scale", 1e300}, {"drag", -1e300}},
                                 2,
                                 1.0f,
                                 0.9f,
                                 {"gravity_scale", "drag"}},
                      BoundsCase{"the_largest_sound_gravity", {{"gravity_scale", 100}}, 2, 100.0f, 0.9f, {}},
                      BoundsCase{"negative_drag", {{"drag", -0.1}}, 2, 1.0f, 0.9f, {"drag"}},
                      BoundsCase{"endless_drag", {{"drag", 1e30}}, 2, 1.0f, 0.9f, {"drag"}},
                      BoundsCase{"no_drag", {{"drag", 0}}, 2, 1.0f, 0.0f, {}},
                      BoundsCase{"negative_pacing", {{"inter_freq", -1}}, 1, 1.0f, 0.9f, {"inter_freq"}},
                      BoundsCase{"no_interstitials", {{"inter_freq", 0}}, 0, 1.0f, 0.9f, {}}),
    [](const ::testing::TestParamInfo<BoundsCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace jg
