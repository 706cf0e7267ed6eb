/*
 * Checks how an AudioSource starts, restarts, loops and ends its sound. The fixture puts a
 * SilentAudioBackend under an AudioSystem, so nothing is heard but the plays and stops can be read
 * back as records of kind, clip name, object name and frame number. Tests act on the source
 * between calls of RunFrames and then compare the whole record list, so an extra or missing entry
 * fails as well. The parameterised suite runs one looping sound through different ways of ending
 * its source. The last two tests need no fixture: one runs an engine without an audio system, the
 * other checks the conversion of samples to PCM.
 */
#include "platform/audio/audio_source.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_system.h"
#include "platform/audio/silent_audio_backend.h"
#include "tests/support/engine_fixture.h"

namespace jg {
namespace {

using Record = SilentAudioBackend::Record;
using Kind = SilentAudioBackend::Record::Kind;

// The samples are a constant level, as the tests look only at the clip's name and length. The cast
// drops a fraction of a sample.
std::shared_ptr<const AudioClip> Tone(std::string name, double seconds) {
  const auto count = static_cast<std::size_t>(seconds * AudioClip::kSampleRate);
  return std::make_shared<const AudioClip>(std::move(name), std::vector<float>(count, 0.25f));
}

// 60 frames a second. The clip lasts 0.49 s, so it ends between two frames: played after frame 1, it
// still plays in frame 30 and is over in frame 31.
class AudioSourceTest : public testing::EngineTest {
 protected:
  AudioSourceTest() {
    auto backend = std::make_unique<SilentAudioBackend>();
    // The raw pointer is taken before the move, since the unique_ptr is empty afterwards. The
    // fixture does not own the backend through it.
    silent = backend.get();
    engine.AddSystem<AudioSystem>(std::move(backend));
  }

  // The object's name is what appears in the records, while the clip is called "boing" throughout.
  AudioSource& MakeSource(std::string name, bool loop = false) {
    return engine.CreateObject(std::move(name)).AddComponent<AudioSource>(Tone("boing", 0.49), 1.0f, loop);
  }

  SilentAudioBackend* silent = nullptr;
};

TEST_F(AudioSourceTest, PlayEndsAfterTheClipLength) {
  AudioSource& source = MakeSource("jelly");
  RunFrames(1);
  source.Play();
  EXPECT_TRUE(source.IsPlaying());
  // 29 frames are 0.483 s, just short of 0.49 s; the next one makes 0.5 s.
  RunFrames(29);
  EXPECT_TRUE(source.IsPlaying()) << "29 of 30 frames";
  RunFrames(1);
  EXPECT_FALSE(source.IsPlaying());
  // A clip that runs out by itself leaves no Stop record; only the Play is listed.
  EXPECT_EQ(silent->Records(), (std::vector<Record>{{Kind::Play, "boing", "jelly", 1}}));
}

TEST_F(AudioSourceTest, PlayingAgainRestartsInsteadOfOverlapping) {
  AudioSource& source = MakeSource("jelly");
  RunFrames(1);
  source.Play();
  RunFrames(20);
  source.Play();
  EXPECT_EQ(silent->PlayingVoices(), 1);
  // Now at frame 41. The first play would have ended in frame 31, but the second began at frame 21
  // and has run for only 0.333 s. Ten more frames bring it to 0.5 s, past its end.
  RunFrames(20);  // past the end of the first play
  EXPECT_TRUE(source.IsPlaying()) << "the second play started the clip over";
  RunFrames(10);
  EXPECT_FALSE(source.IsPlaying());
  // The restart shows as a second Play with no Stop between the two.
  EXPECT_EQ(silent->Records(),
            (std::vector<Record>{{Kind::Play, "boing", "jelly", 1}, {Kind::Play, "boing", "jelly", 21}}));
}

TEST_F(AudioSourceTest, StoppingASourceThatIsNotPlayingIsHarmless) {
  AudioSource& source = MakeSource("jelly");
  source.Stop();  // never played
  RunFrames(1);
  source.Play();
  // 40 frames are 0.667 s, so the clip has run out before the next Stop.
  RunFrames(40);
  source.Stop();  // already over
  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
  // None of the three stops had a sound to end, so none of them is recorded.
  EXPECT_EQ(silent->Records(), (std::vector<Record>{{Kind::Play, "boing", "jelly", 1}}));
  source.Play();
  EXPECT_TRUE(source.IsPlaying()) << "still plays after stops";
}

TEST_F(AudioSourceTest, LoopPlaysUntilStopped) {
  AudioSource& source = MakeSource("wind", /*loop=*/true);
  RunFrames(1);
  source.Play();
  // 200 frames are 3.33 s, more than six times the clip's length. The stop then falls on frame 1 +
  // 200 = 201.
  RunFrames(200);
  EXPECT_TRUE(source.IsPlaying());
  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(silent->Records(),
            (std::vector<Record>{{Kind::Play, "boing", "wind", 1}, {Kind::Stop, "boing", "wind", 201}}));
}

TEST_F(AudioSourceTest, VolumeIsClampedAndReachesAPlayingSound) {
  AudioSource& source = MakeSource("jelly");
  source.SetVolume(3.0f);
  EXPECT_EQ(source.Volume(), 1.0f);
  source.Play();
  source.SetVolume(-1.0f);
  EXPECT_EQ(source.Volume(), 0.0f);
  // No frame runs after SetVolume, so the new volume must reach the voice within the call itself.
  // This test has one source, whose voice is number 0.
  EXPECT_EQ(silent->VoiceVolume(0), 0.0f);
}

struct EndCase {
  const char* name;
  // A plain function pointer is enough because the lambdas below capture nothing; they get the
  // engine and the source as arguments.
  void (*end)(Engine& engine, AudioSource& source);
  std::int64_t stopFrame;  // destroys happen at the end of the next frame
};

class AudioSourceEndTest : public AudioSourceTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(AudioSourceEndTest, SoundStopsWithItsSource) {
  AudioSource& source = MakeSource("wind", /*loop=*/true);
  RunFrames(1);
  source.Play();
  RunFrames(1);
  // This happens between frames 2 and 3. Switching something off stops the sound at once, recorded
  // at frame 2; a destroy is only a request, carried out while frame 3 runs.
  GetParam().end(engine, source);
  RunFrames(1);
  EXPECT_EQ(silent->PlayingVoices(), 0);
  EXPECT_EQ(silent->Records(), (std::vector<Record>{{Kind::Play, "boing", "wind", 1},
                                                    {Kind::Stop, "boing", "wind", GetParam().stopFrame}}));
}

// The last argument makes each case's name part of its test name, so the names must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Ends, AudioSourceEndTest,
    ::testing::Values(
        EndCase{"ObjectDeactivated", [](Engine&, AudioSource& source) { source.Object().SetActive(false); }, 2},
        EndCase{"SourceDisabled", [](Engine&, AudioSource& source) { source.SetEnabled(false); }, 2},
        EndCase{"ParentDeactivated",
                [](Engine& engine, AudioSource& source) {
                  // The source's own object stays switched on here; it becomes inactive only
                  // through its new parent.
                  SceneObject& parent = engine.CreateObject("parent");
                  source.Object().SetParent(&parent);
                  parent.SetActive(false);
                },
                2},
        EndCase{"ObjectDestroyed", [](Engine& engine, AudioSource& source) { engine.Destroy(source.Object()); }, 3},
        EndCase{"SourceDestroyed", [](Engine& engine, AudioSource& source) { engine.Destroy(source); }, 3}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

TEST_F(AudioSourceTest, InactiveSourceOrMissingClipDoesNotPlay) {
  AudioSource& inactive = MakeSource("hidden");
  inactive.Object().SetActive(false);
  inactive.Play();
  AudioSource& empty = engine.CreateObject("mute").AddComponent<AudioSource>();
  // This source was made without a clip, so the refusal has a different reason and a different
  // warning from the one above.
  empty.Play();
  EXPECT_FALSE(inactive.IsPlaying());
  EXPECT_FALSE(empty.IsPlaying());
  EXPECT_TRUE(silent->Records().empty());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Audio source hidden is not active"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Audio source mute has no clip"));
}

TEST(AudioSourceWithoutSystemTest, StaysSilent) {
  // Made before the engine, so that messages from the engine's construction count too. Without an
  // audio system the calls do nothing and do not even warn.
  testing::LogCapture log;
  Engine engine;
  AudioSource& source = engine.CreateObject("jelly").AddComponent<AudioSource>(Tone("boing", 0.5));
  source.Play();
  source.SetVolume(0.5f);
  EXPECT_FALSE(source.IsPlaying());
  source.Stop();
  EXPECT_TRUE(log.entries.empty());
}

TEST(AudioClipTest, PcmIsClippedSixteenBitAndLengthFollowsTheSampleCount) {
  const AudioClip clip("click", {0.0f, 0.5f, 1.0f, -1.0f, 2.0f, -7.0f});
  // Samples are clamped to -1..1 and scaled by 32767. Half gives 16383.5, which is rounded to
  // 16384, and the lowest value is -32767, so both signs have the same range.
  EXPECT_EQ(clip.Pcm(), (std::vector<std::int16_t>{0, 16384, 32767, -32767, 32767, -32767}));
  // 22050 samples lasting 0.5 s tie the length to a rate of 44100 samples a second.
  EXPECT_DOUBLE_EQ(AudioClip("half", std::vector<float>(22050)).LengthSeconds(), 0.5);
}

}  // namespace
}  // namespace jg
