// The art is drawn in code; these checksums pin every piece to the pixels that were reviewed, so a
// faster painter or a lazier library cannot change the look unnoticed.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "app/content/art_library.h"

namespace jg {
namespace {

// FNV-1a over the size and the RGBA bytes.
std::uint64_t Checksum(const Image& image) {
  // These are the standard 64-bit FNV offset basis and prime. Changing either one would invalidate
  // every checksum in the table below.
  std::uint64_t hash = 0xcbf29ce484222325ull;
  // XOR before multiply is what makes this the 1a variant. The product wraps modulo 2^64, which
  // unsigned arithmetic defines, so the value is the same on every platform.
  const auto mix = [&hash](std::uint8_t byte) { hash = (hash ^ byte) * 0x100000001b3ull; };
  // Hashing the size first tells apart images with equal bytes but different shapes, such as 2x8
  // and 4x4. Shifting the bytes out, lowest first, keeps the result independent of the host's byte
  // order.
  for (const int side : {image.width, image.height}) {
    for (int shift = 0; shift < 32; shift += 8) mix(static_cast<std::uint8_t>(side >> shift));
  }
  for (const std::uint8_t byte : image.rgba) mix(byte);
  return hash;
}

struct PixelsCase {
  std::string_view name;
  std::uint64_t checksum;
};

// One row per piece. An intended change of look needs its new checksum here, and a new piece needs
// a new row. A name must be one the library knows, because the test dereferences what Get returns.
constexpr PixelsCase kReviewedPixels[] = {
    {"jelly_body", 0x91eeab681bb85fa7ull},
    {"jelly_face", 0x8885083f917c6f53ull},
    {"jelly_face_eat", 0x51254d0296a46017ull},
    {"enemy", 0x7f1e569872af3360ull},
    {"launcher", 0x0a11a346fa175838ull},
    {"launcher_base", 0xdb5443703e8d3364ull},
    {"ground", 0x8494e2451b8e43d3ull},
    {"sky", 0xd4ea1a3be37180afull},
    {"star", 0xef603a4a8eaeef55ull},
    {"cloud", 0xdc9dd5fc5cb85980ull},
    {"height_mark", 0xab17b78d3ca43bf2ull},
    {"candy_1", 0x329bf7ed1585c1c6ull},
    {"candy_2", 0x1aad7cf32c3c8865ull},
    {"candy_3", 0x7ec09bbf402b743full},
    {"candy_special", 0xa75d3a263cdd20cdull},
    {"glow", 0xf3844ba146e15b4dull},
    {"confetti", 0xcc77df55d9b2cb58ull},
    {"cloud_bank", 0x117f94256915081bull},
    {"cloud_bank_right", 0x8f8466444e61209bull},
    {"balloon", 0x6c44fc05db2f9244ull},
    {"planet", 0x64382ced63c60e26ull},
    {"satellite", 0xeb2977c82b4964d1ull},
    {"cloud_small", 0xa688bdcc949c7e49ull},
    {"tap_hint", 0x05f81d6b2e725aceull},
    {"hand_swipe", 0xc1fbfb987d51cfcaull},
    {"loading_spinner", 0x5141961611905a7cull},
    {"panel", 0xc4dd26ecd02e1f93ull},
    {"panel_small", 0xcf8fedc524538415ull},
    {"bar_back", 0x34c98c86101b985aull},
    {"bar_fill", 0x278cc321b97a4d02ull},
    {"button", 0xc3b9057abea96971ull},
    {"button_grey", 0xd1e9dfb206bdda61ull},
    {"card", 0x95bb204cdf4e1f7eull},
    {"card_tall", 0xe945447d1f33d4c1ull},
    {"button_video", 0xf80f33b824a5fc9dull},
    {"button_free", 0xb14fe83c286f2349ull},
    {"button_wide_grey", 0x72ce3499826edd09ull},
    {"icon_height", 0x94d8a1b13fb51e89ull},
    {"icon_storage", 0xa1419ff48044c6a6ull},
    {"icon_offline", 0xb530b290847b65fcull},
    {"icon_evo", 0xd64f75836a60db1bull},
    {"icon_play", 0x2b4dddbfa27017d7ull},
    {"logo_plaque", 0x53e918ff25c42013ull},

};

TEST(ArtPixelsTest, EveryPieceKeepsItsReviewedPixels) {
  for (const PixelsCase& art : kReviewedPixels) {
    // A mismatch prints just two large numbers, so the trace adds which piece they belong to.
    SCOPED_TRACE(std::string(art.name));
    EXPECT_EQ(Checksum(ArtLibrary::Get(art.name)->Pixels()), art.checksum);
  }
}

// The loop above checks just the pieces listed in the table, so a piece added to the library
// without a row would go unnoticed there. Comparing the counts makes it fail here.
TEST(ArtPixelsTest, TheTableCoversEveryPiece) { EXPECT_EQ(std::size(kReviewedPixels), ArtLibrary::Names().size()); }

}  // namespace
}  // namespace jg
