/*
 * Builds a complete WAV image in memory, 44 header bytes followed by the samples, then writes it
 * to disk in one call. The header fields and the samples go through the same little-endian helper,
 * so the bytes do not depend on the machine.
 */
#include "app/content/wav_file.h"

#include <cstdint>
#include <fstream>
#include <string>

namespace jg {
namespace {

constexpr std::uint16_t kPcmFormat = 1;
constexpr std::uint16_t kChannels = 1;
constexpr std::uint16_t kBitsPerSample = 16;
constexpr std::uint16_t kBytesPerFrame = kChannels * kBitsPerSample / 8;
constexpr std::uint32_t kFormatChunkSize = 16;
// "WAVE" plus the headers of the "fmt " and "data" chunks, which the RIFF size counts.
constexpr std::uint32_t kRiffOverhead = 4 + (8 + kFormatChunkSize) + 8;

// WAV is little-endian whatever machine writes it.
void AppendLittleEndian(std::string& bytes, std::uint32_t value, int byteCount) {
  // The lowest byte goes first: 0x1234 with a count of 2 appends 0x34, then 0x12.
  for (int i = 0; i < byteCount; ++i) {
    bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
  }
}

std::string Header(std::uint32_t dataBytes) {
  std::string header = "RIFF";
  // For 1000 samples dataBytes is 2000 and this field holds 36 + 2000 = 2036.
  AppendLittleEndian(header, kRiffOverhead + dataBytes, 4);
  header += "WAVEfmt ";
  AppendLittleEndian(header, kFormatChunkSize, 4);
  AppendLittleEndian(header, kPcmFormat, 2);
  AppendLittleEndian(header, kChannels, 2);
  AppendLittleEndian(header, AudioClip::kSampleRate, 4);
  AppendLittleEndian(header, AudioClip::kSampleRate * kBytesPerFrame, 4);
  AppendLittleEndian(header, kBytesPerFrame, 2);
  AppendLittleEndian(header, kBitsPerSample, 2);
  header += "data";
  AppendLittleEndian(header, dataBytes, 4);
  return header;
}

}  // namespace

bool WriteWav(const AudioClip& clip, const std::filesystem::path& file) {
  const auto dataBytes = static_cast<std::uint32_t>(clip.Pcm().size() * kBytesPerFrame);
  std::string bytes = Header(dataBytes);
  bytes.reserve(bytes.size() + dataBytes);
  for (const std::int16_t sample : clip.Pcm()) {
    AppendLittleEndian(bytes, static_cast<std::uint16_t>(sample), 2);
  }
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes what is still buffered, so a late write error shows in fail() below; a failed
  // open leaves the stream failed too.
  out.close();
  return !out.fail();
}

}  // namespace jg
