/*
 * Writes short clips to WAV files in a temporary folder and checks the result byte by byte. The
 * raw file is read into a string, its header fields are decoded at fixed offsets, and the samples
 * are rebuilt and compared with the clip's own PCM data. Decoding by hand keeps the check
 * independent of the writer.
 */
#include "app/content/wav_file.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

namespace jg {
namespace {

namespace fs = std::filesystem;

// A fresh folder per test.
class WavFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "jg_wav_XXXXXX").string();
    // mkdtemp replaces the X characters inside the string itself, so afterwards pattern holds the
    // real folder name.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    // With an error code remove_all reports a failed cleanup instead of throwing out of the
    // teardown.
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  fs::path dir_;
};

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Starts at the last byte, the most significant one: bytes 34 12 (hex) give 12 first, then 1234.
// It takes at most four bytes, and at() throws if the file is too short.
std::uint32_t LittleEndian(const std::string& bytes, std::size_t offset, int byteCount) {
  std::uint32_t value = 0;
  for (int i = byteCount - 1; i >= 0; --i) {
    // char may be signed; without the cast a byte of 0x80 or more would extend its sign over the
    // higher bits.
    value = (value << 8) | static_cast<std::uint8_t>(bytes.at(offset + static_cast<std::size_t>(i)));
  }
  return value;
}

TEST_F(WavFileTest, WritesA16BitMonoPcmFileThatReadsBackAsTheClip) {
  // Full scale both ways and a negative value, so sign and byte order both show.
  const AudioClip clip("test", {0.0f, 0.5f, -0.5f, 1.0f, -1.0f});
  const fs::path file = dir_ / "test.wav";
  ASSERT_TRUE(WriteWav(clip, file));

  const std::string bytes = ReadBytes(file);
  // 12 bytes of RIFF header, 24 of format chunk and 8 of data chunk header.
  constexpr std::size_t kHeaderBytes = 44;
  const std::uint32_t dataBytes = 2 * static_cast<std::uint32_t>(clip.Pcm().size());
  ASSERT_EQ(bytes.size(), kHeaderBytes + dataBytes);
  EXPECT_EQ(bytes.substr(0, 4), "RIFF");
  // The RIFF size leaves out its own first 8 bytes: five samples make 10 data bytes, a 54-byte
  // file and a value of 46 here.
  EXPECT_EQ(LittleEndian(bytes, 4, 4), 36 + dataBytes);
  EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(LittleEndian(bytes, 16, 4), 16u) << "format chunk size";
  EXPECT_EQ(LittleEndian(bytes, 20, 2), 1u) << "PCM";
  EXPECT_EQ(LittleEndian(bytes, 22, 2), 1u) << "channels";
  EXPECT_EQ(LittleEndian(bytes, 24, 4), std::uint32_t{AudioClip::kSampleRate});
  EXPECT_EQ(LittleEndian(bytes, 28, 4), 2u * AudioClip::kSampleRate) << "bytes per second";
  EXPECT_EQ(LittleEndian(bytes, 32, 2), 2u) << "bytes per frame";
  EXPECT_EQ(LittleEndian(bytes, 34, 2), 16u) << "bits per sample";
  EXPECT_EQ(bytes.substr(36, 4), "data");
  EXPECT_EQ(LittleEndian(bytes, 40, 4), dataBytes);

  std::vector<std::int16_t> readBack;
  for (std::size_t offset = kHeaderBytes; offset < bytes.size(); offset += 2) {
    // Narrowing to 16 bits brings the sign back: 0xC000 becomes -16384.
    readBack.push_back(static_cast<std::int16_t>(LittleEndian(bytes, offset, 2)));
  }
  EXPECT_EQ(readBack, clip.Pcm());
}

TEST_F(WavFileTest, ReportsAFileThatCannotBeWritten) {
  const AudioClip clip("test", {0.25f});
  EXPECT_FALSE(WriteWav(clip, dir_ / "missing-folder" / "test.wav"));
}

}  // namespace
}  // namespace jg
