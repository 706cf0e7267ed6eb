/*
 * Tests what the game learns about its device: the SHA-256 digest, the hashed device identifier,
 * system details, language names and the advertising id. Hashing and locale parsing are checked
 * with fixed inputs, while DeviceInfo reads the machine running the test, so its checks are about
 * form rather than exact values. The advertising id service answers through a callback as the
 * engine's frames advance.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>

#include "platform/device/advertising_id_service.h"
#include "platform/device/device_info.h"
#include "platform/device/sha256.h"
#include "tests/support/engine_fixture.h"

namespace jg {
namespace {

TEST(Sha256Test, KnownDigests) {
  EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // This message is 56 bytes long, one more than fits in a single 64-byte block with its padding
  // and length, so a second block is needed.
  EXPECT_EQ(Sha256Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
  EXPECT_EQ(Sha256Hex(std::string(1000, 'a')).substr(0, 16), "41edece42d63e8d9");
}

TEST(DeviceIdentifierTest, IsAStableHashThatDoesNotShowTheMachineId) {
  const std::string machineId = "4c4c4544004b3510804cb4c04f4d3232";
  const std::string id = DeviceIdentifierFrom(machineId, "org.jellyglide.game", "1000");
  EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{32}")));
  EXPECT_NE(id, machineId);
  // Equal inputs must give equal identifiers; the next two checks change one argument each to show
  // that both the application and the last argument enter the hash.
  EXPECT_EQ(id, DeviceIdentifierFrom(machineId, "org.jellyglide.game", "1000"));
  EXPECT_NE(id, DeviceIdentifierFrom(machineId, "org.other.game", "1000"));
  EXPECT_NE(id, DeviceIdentifierFrom(machineId, "org.jellyglide.game", "1001"));
}

TEST(DeviceInfoTest, ThisMachineIsReadWithoutFailing) {
  const DeviceInfo info = DeviceInfo::FromSystem("jellyglide", "1.2.3", "org.jellyglide.game");
  EXPECT_FALSE(info.operatingSystem.empty());
  EXPECT_FALSE(info.deviceModel.empty());
  EXPECT_FALSE(info.deviceName.empty());
  EXPECT_TRUE(std::regex_match(info.deviceUniqueIdentifier, std::regex("[0-9a-f]{32}")));
  std::ifstream machineIdFile("/etc/machine-id");
  std::string machineId;
  std::getline(machineIdFile, machineId);
  // Where the file is missing or empty, the search below would find the empty string at position 0
  // and fail, so the check is skipped.
  if (!machineId.empty()) {
    EXPECT_EQ(info.deviceUniqueIdentifier.find(machineId), std::string::npos);
  }
  EXPECT_EQ(info.version, "1.2.3");
}

TEST(LanguageNameTest, LocaleNamesGiveEnglishLanguageNames) {
  struct Case {
    const char* locale;
    const char* name;
  };
  // Territory, encoding and modifier are ignored, so "pt_BR.utf8@euro" is read as "pt". Names
  // without a known language, the empty one included, give "Unknown".
  const Case cases[] = {
      {"en_US.UTF-8", "English"}, {"de_DE.UTF-8", "German"}, {"fr_CA", "French"},  {"pt_BR.utf8@euro", "Portuguese"},
      {"ja", "Japanese"},         {"C", "Unknown"},          {"POSIX", "Unknown"}, {"", "Unknown"},
      {"xx_YY", "Unknown"}};
  for (const Case& c : cases) {
    EXPECT_EQ(LanguageNameOfLocale(c.locale), c.name) << c.locale;
  }
}

class AdvertisingIdServiceTest : public testing::EngineTest {};

TEST_F(AdvertisingIdServiceTest, AnswersAfterItsLatencyInGameTime) {
  engine.AddSystem<AdvertisingIdService>(
      AdvertisingIdAnswer{.id = "ad", .trackingEnabled = true, .error = "e", .latencySeconds = 0.5});
  int answers = 0;
  std::string got;
  ASSERT_TRUE(AdvertisingIdService::RequestAdvertisingIdentifierAsync(
      [&](const std::string& id, bool tracking, const std::string& error) {
        ++answers;
        got = id + " " + (tracking ? "on" : "off") + " " + error;
      }));
  // The latency of 0.5 s is 30 frames: nothing may arrive by frame 20, and the answer must be
  // there by frame 40.
  RunFrames(20);
  EXPECT_EQ(answers, 0);
  RunFrames(20);
  EXPECT_EQ(answers, 1);
  EXPECT_EQ(got, "ad on e");
  RunFrames(60);
  EXPECT_EQ(answers, 1) << "one answer per request";
}

TEST_F(AdvertisingIdServiceTest, ADesktopHasNoAdvertisingIdByDefault) {
  engine.AddSystem<AdvertisingIdService>();
  // The starting text tells a callback that never ran apart from one that passed empty strings.
  std::string got = "unset";
  AdvertisingIdService::RequestAdvertisingIdentifierAsync(
      [&](const std::string& id, bool tracking, const std::string& error) {
        got = id + (tracking ? "on" : "off") + error;
      });
  RunFrames(1);
  // Id and error are both empty and tracking is off, and the answer arrives within the first
  // frame.
  EXPECT_EQ(got, "off");
}

// A plain TEST without the engine fixture: the static request finds no service and returns false.
TEST(AdvertisingIdServiceAlone, WithoutAnEngineThereIsNoRequest) {
  EXPECT_FALSE(AdvertisingIdService::RequestAdvertisingIdentifierAsync([](const auto&, bool, const auto&) {}));
}

}  // namespace
}  // namespace jg
