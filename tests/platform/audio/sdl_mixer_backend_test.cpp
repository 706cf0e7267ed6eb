/*
 * Runs SdlMixerBackend against the real SDL_mixer library, with SDL's "dummy" driver chosen
 * through an environment variable so that no sound hardware is needed. The tests act through the
 * backend and then ask SDL_mixer directly what its channels do, using a voice number as the
 * channel number. The variable must be set before a device is opened, and it is put back when the
 * test ends. Where the dummy driver cannot be opened the device tests are skipped. The last tests
 * cover how AudioSystem::OpenBackend chooses between the device and silence.
 */
#include "platform/audio/sdl_mixer_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/silent_audio_backend.h"
#include "tests/support/engine_fixture.h"

namespace jg {
namespace {

// Sets an environment variable for the length of a test and puts the old value back after.
class ScopedEnvironment {
 public:
  // Only the pointer to the name is kept, so the name must outlive this object; the callers pass
  // string literals.
  ScopedEnvironment(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) {
      // Copied into a string at once, because the text getenv points to may change or go when
      // setenv runs.
      old_ = old;
    }
    ::setenv(name, value, 1);
  }
  ~ScopedEnvironment() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  // A copy would restore the variable a second time, perhaps after another test had set it.
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  const char* name_;
  // Holds nothing if the variable was not set before; the destructor then removes it rather than
  // leaving it with a value.
  std::optional<std::string> old_;
};

// Ten seconds: it is still playing whenever the test looks.
std::shared_ptr<const AudioClip> LongTone(std::string name) {
  return std::make_shared<const AudioClip>(std::move(name), std::vector<float>(10 * AudioClip::kSampleRate, 0.1f));
}

class SdlMixerBackendTest : public ::testing::Test {
 protected:
  // A skip in SetUp keeps the test body from running, so the tests can use the backend without
  // checking it. Only AudioDeviceError leads to a skip; another exception fails the test.
  void SetUp() override {
    try {
      backend = std::make_unique<SdlMixerBackend>();
    } catch (const AudioDeviceError& error) {
      GTEST_SKIP() << "the dummy sound driver is not available here: " << error.what();
    }
  }

  // Declared first: clips outlive the backend, and their mixer copies are freed after it closed.
  std::shared_ptr<const AudioClip> clip = LongTone("hum");
  // Members go in reverse order, so the backend closes while the dummy driver is still the chosen
  // one.
  ScopedEnvironment driver{"SDL_AUDIODRIVER", "dummy"};
  std::unique_ptr<SdlMixerBackend> backend;
};

TEST_F(SdlMixerBackendTest, PlaysRestartsAndStopsOnItsOwnChannel) {
  std::vector<int> voices;
  // SDL_mixer starts with eight channels, so twelve voices force the backend to ask for more. The
  // test then plays on the last voice, which lies beyond those eight.
  for (int i = 0; i < 12; ++i) {
    voices.push_back(backend->OpenVoice());
  }
  // An argument of -1 changes nothing and returns the present number of channels.
  EXPECT_GE(Mix_AllocateChannels(-1), 12) << "channels grow with the voices";
  const int voice = voices.back();
  backend->Play(voice, *clip, 1.0f, /*loop=*/false, "hummer");
  EXPECT_TRUE(backend->IsPlaying(voice));
  // With -1 this counts the playing channels over the whole mixer, so a sound left over on another
  // channel would show.
  EXPECT_EQ(Mix_Playing(-1), 1);
  backend->Play(voice, *clip, 1.0f, /*loop=*/true, "hummer");
  EXPECT_EQ(Mix_Playing(-1), 1) << "a restart replaces the sound on the channel";
  backend->Stop(voice);
  EXPECT_FALSE(backend->IsPlaying(voice));
  backend->Stop(voice);  // stopping twice is harmless
}

TEST_F(SdlMixerBackendTest, ChannelVolumeIsSourceVolumeTimesMasterVolume) {
  const int voice = backend->OpenVoice();
  backend->Play(voice, *clip, 0.5f, /*loop=*/true, "hummer");
  // A volume of -1 only asks. The steps are 0.5 x 1 = a half, 0.5 x 0.5 = a quarter, then 1 x 0.5
  // = a half again.
  EXPECT_EQ(Mix_Volume(voice, -1), MIX_MAX_VOLUME / 2);
  // The sound is already playing, so the backend must remember each voice's own volume to work out
  // the new product.
  backend->SetMasterVolume(0.5f);
  EXPECT_EQ(Mix_Volume(voice, -1), MIX_MAX_VOLUME / 4);
  backend->SetVolume(voice, 1.0f);
  EXPECT_EQ(Mix_Volume(voice, -1), MIX_MAX_VOLUME / 2);
  backend->SetMasterVolume(4.0f);
  EXPECT_EQ(backend->MasterVolume(), 1.0f);
}

TEST_F(SdlMixerBackendTest, DroppingAClipWhileItPlaysHaltsItsChannel) {
  const int voice = backend->OpenVoice();
  // This is the only owner of the clip, and Play gets a plain reference, so the reset below ends
  // the clip in the middle of its loop.
  auto shortLived = LongTone("blip");
  backend->Play(voice, *shortLived, 1.0f, /*loop=*/true, "blipper");
  shortLived.reset();
  EXPECT_FALSE(backend->IsPlaying(voice));
}

TEST(SdlMixerEngineTest, SourcesPlayThroughTheDeviceAndStopWhenDestroyed) {
  const std::shared_ptr<const AudioClip> clip = LongTone("hum");
  const ScopedEnvironment driver("SDL_AUDIODRIVER", "dummy");
  testing::LogCapture log;
  Engine engine;
  auto& audio = engine.AddSystem<AudioSystem>(AudioSystem::OpenBackend(/*headless=*/false));
  // Without a usable device OpenBackend returns the silent backend instead of throwing, so the
  // type of the result tells whether there is anything to test.
  if (dynamic_cast<SdlMixerBackend*>(&audio.Backend()) == nullptr) {
    GTEST_SKIP() << "the dummy sound driver is not available here";
  }
  AudioSource& source = engine.CreateObject("hummer").AddComponent<AudioSource>(clip, 1.0f, /*loop=*/true);
  source.Play();
  EXPECT_TRUE(source.IsPlaying());
  engine.Destroy(source.Object());
  // Destroy only marks the object; the frame carries it out and so halts the channel.
  engine.RunFrame(1.0f / 60.0f);
  EXPECT_EQ(Mix_Playing(-1), 0);
  EXPECT_TRUE(log.entries.empty());
}

TEST(AudioBackendOpenTest, WithoutADeviceSoundIsOffWithOneWarning) {
  const ScopedEnvironment driver("SDL_AUDIODRIVER", "no-such-driver");
  testing::LogCapture log;
  const std::unique_ptr<AudioBackend> backend = AudioSystem::OpenBackend(/*headless=*/false);
  EXPECT_NE(dynamic_cast<const SilentAudioBackend*>(backend.get()), nullptr);
  // An assertion that ends the test, because the next lines read the first entry.
  ASSERT_EQ(log.entries.size(), 1u);
  EXPECT_EQ(log.entries[0].level, LogLevel::Warning);
  const std::string& message = log.entries[0].message;
  EXPECT_TRUE(message.starts_with("No audio device (") && message.ends_with("); sound is off")) << message;
  // The bare text with empty brackets is the shortest that passes the check above, so a longer
  // message must have something between the brackets.
  EXPECT_GT(message.size(), std::string("No audio device (); sound is off").size()) << "SDL's reason is given";
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "a failed open leaves nothing initialised";
}

TEST(AudioBackendOpenTest, HeadlessRunsAreSilentWithoutTouchingTheDevice) {
  testing::LogCapture log;
  const std::unique_ptr<AudioBackend> backend = AudioSystem::OpenBackend(/*headless=*/true);
  EXPECT_NE(dynamic_cast<const SilentAudioBackend*>(backend.get()), nullptr);
  // Silence was asked for here, so unlike the missing device it brings no warning.
  EXPECT_TRUE(log.entries.empty());
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

}  // namespace
}  // namespace jg
