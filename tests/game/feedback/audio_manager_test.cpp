/*
 * Runs AudioManager in a test scene and checks which clips reached the silent audio device. The
 * fixture fills the sound table and steps one frame, because sources are made on the first frame.
 * After that the tests call Play, Stop and PlaySequential by name and compare the play and stop
 * lines the device logged, or count the routines still running for the manager.
 */
#include "game/feedback/audio_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/round_scene_fixture.h"

namespace jg {
namespace {

class AudioManagerTest : public testing::SceneTest {
 protected:
  static Sound Named(std::string name, std::string clip, double seconds, float volume = 1.0f, bool loop = false) {
    Sound sound;
    sound.name = std::move(name);
    sound.Volume = volume;
    sound.Loop = loop;
    sound.Clip = testing::Clip(std::move(clip), seconds);
    return sound;
  }

  AudioManagerTest() {
    // Two records share the name "eat" but carry different clips, so the log shows which of them a
    // call reached.
    audio.Sounds = {Named("eat", "eat_first", 0.5, 0.8f), Named("eat", "eat_second", 0.5),
                    Named("swoosh_loop", "swoosh", 0.25, 0.5f, true), Named("win", "fanfare", 0.5)};
    Step();  // sources are made on the first frame
  }

  std::size_t RunningRoutines() { return engine.Routines().RunningCountOf(&audio); }

  AudioManager& audio = engine.CreateObject("AudioManager").AddComponent<AudioManager>();
};

TEST_F(AudioManagerTest, EachSoundGetsASourceSetUpFromItsRecord) {
  const Sound& swoosh = audio.Sounds[2];
  ASSERT_TRUE(swoosh.Source);
  EXPECT_EQ(swoosh.Source->Clip(), swoosh.Clip);
  EXPECT_FLOAT_EQ(swoosh.Source->Volume(), 0.5f);
  EXPECT_TRUE(swoosh.Source->Loop());
  EXPECT_FLOAT_EQ(audio.Sounds[0].Source->Volume(), 0.8f);
  EXPECT_FALSE(audio.Sounds[0].Source->Loop());
}

TEST_F(AudioManagerTest, ADuplicateNameOnlyEverReachesTheFirstRecord) {
  EXPECT_EQ(audio.Play("eat"), &audio.Sounds[0]);
  EXPECT_EQ(audio.Stop("eat"), &audio.Sounds[0]);
  EXPECT_EQ(audio.Stop("eat"), &audio.Sounds[0]);  // no longer playing: nothing to hear
  EXPECT_EQ(SoundLog(), (std::vector<std::string>{"play eat_first", "stop eat_first"}));
}

TEST_F(AudioManagerTest, PlayingAgainRestartsInsteadOfOverlapping) {
  audio.Play("eat");
  Step(5);
  audio.Play("eat");
  // One voice and two play lines with no stop between them: the second Play starts the same source
  // over.
  EXPECT_EQ(silent->PlayingVoices(), 1);
  EXPECT_EQ(SoundLog(), (std::vector<std::string>{"play eat_first", "play eat_first"}));
}

TEST_F(AudioManagerTest, AnUnknownNameGivesNoRecordAndPlaysNothing) {
  EXPECT_EQ(audio.Play("boom"), nullptr);
  EXPECT_EQ(audio.Stop("boom"), nullptr);
  EXPECT_EQ(audio.Play("Eat"), nullptr) << "names are case-sensitive";
  EXPECT_TRUE(SoundLog().empty());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "boom"));
}

TEST_F(AudioManagerTest, SequentialPlaybackWaitsEachClipsLength) {
  const struct {
    std::vector<std::string> names;
    std::vector<std::string> played;  // in the frames after the start, four frames to a 0.5 s clip
  } cases[] = {
      {{"win"}, {"play fanfare"}},
      {{"win", "eat"}, {"play fanfare", "play eat_first"}},
      {{}, {}},
  };
  constexpr float kFrame = 0.125f;
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.names.size() << " names");
    // The cases share one device, so its record count is taken first and SoundLog(before) sees
    // just what this case added.
    const std::size_t before = silent->Records().size();
    audio.PlaySequential(c.names);
    for (std::size_t i = 0; i < c.names.size(); ++i) {
      EXPECT_EQ(SoundLog(before).size(), i + 1) << "clip " << i << " starts at once after the one before";
      // Three frames of 0.125 s make 0.375 s of a 0.5 s clip, so the routine is still waiting. The
      // fourth reaches 0.5 s, and the next clip must start within that same frame, which the next
      // pass checks before it steps.
      Step(3, kFrame);
      EXPECT_EQ(RunningRoutines(), 1u) << "0.375 s into clip " << i;
      Step(1, kFrame);
    }
    // The routine also waits out the last clip before it ends. With an empty list it is over by
    // the time PlaySequential returns, as no frame is stepped.
    EXPECT_EQ(RunningRoutines(), 0u);
    EXPECT_EQ(SoundLog(before), c.played);
  }
}

}  // namespace
}  // namespace jg
