/*
 * Compares each drawn piece of art with a table of its size, scale, pivot and use of transparency,
 * without storing reference pictures. The same table gives the expected list of names, so adding
 * or removing art means changing a row here. CountAlpha reduces a picture to three numbers, from
 * which the tests tell whether it is blank, see-through or cut off at its border. A last test
 * covers names the library does not know.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <string_view>

#include "app/content/art_library.h"
#include "tests/support/engine_fixture.h"

namespace jg {
namespace {

// What one piece of art must look like from outside. The flags are checked in both directions:
// false means that no such pixel may exist, not that it does not matter.
struct ArtCase {
  std::string_view name;
  int width;
  int height;
  // World art has 100 here and canvas art 1, so the 90 by 80 jelly covers 0.9 by 0.8 units while a
  // panel's size is the same in pixels and units.
  float pixelsPerUnit;
  // A fraction of the picture's size, counted upwards from the lower edge.
  Vector2 pivot;
  bool transparent;   // has see-through pixels
  bool opaque;        // has solid pixels
  bool freeStanding;  // drawn inside the canvas, not meant to touch its edges
};

constexpr Vector2 kCenter{0.5f, 0.5f};
// Slightly above the lower edge: 0.05 of 80 pixels is 4 pixels. The jelly's body and both faces
// share it and their canvas size, so they line up when placed at the same point.
constexpr Vector2 kJellyBase{0.5f, 0.05f};
constexpr Vector2 kBottom{0.5f, 0.0f};
constexpr Vector2 kTop{0.5f, 1.0f};

// The glow and the cloud banks have no solid pixel, while the sky and the confetti have no clear
// one. Pieces that run to their border, such as the ground, are not free-standing, as the edge
// check would reject them.
constexpr ArtCase kArt[] = {
    {"jelly_body", 90, 80, 100.0f, kJellyBase, true, true, true},
    {"jelly_face", 90, 80, 100.0f, kJellyBase, true, true, true},
    {"jelly_face_eat", 90, 80, 100.0f, kJellyBase, true, true, true},
    {"enemy", 60, 60, 100.0f, kCenter, true, true, true},
    {"launcher", 160, 70, 100.0f, kBottom, true, true, true},
    {"launcher_base", 190, 35, 100.0f, kBottom, true, true, true},
    {"ground", 600, 150, 100.0f, kTop, true, true, false},
    {"sky", 64, 512, 100.0f, kCenter, false, true, false},
    {"star", 12, 12, 100.0f, kCenter, true, true, true},
    {"cloud", 180, 80, 100.0f, kCenter, true, true, true},
    {"height_mark", 500, 4, 100.0f, kCenter, true, true, false},
    {"cloud_bank", 64, 1000, 100.0f, kCenter, true, false, false},
    {"cloud_bank_right", 64, 1000, 100.0f, kCenter, true, false, false},
    {"cloud_small", 110, 50, 100.0f, kCenter, true, true, true},
    {"balloon", 70, 110, 100.0f, kCenter, true, true, true},
    {"planet", 160, 110, 100.0f, kCenter, true, true, true},
    {"satellite", 150, 70, 100.0f, kCenter, true, true, true},
    {"candy_1", 50, 50, 100.0f, kCenter, true, true, true},
    {"candy_2", 50, 50, 100.0f, kCenter, true, true, true},
    {"candy_3", 50, 50, 100.0f, kCenter, true, true, true},
    {"candy_special", 55, 55, 100.0f, kCenter, true, true, true},
    {"glow", 90, 90, 100.0f, kCenter, true, false, true},
    {"confetti", 8, 5, 100.0f, kCenter, false, true, false},
    {"tap_hint", 90, 90, 100.0f, kCenter, true, true, true},
    {"hand_swipe", 260, 200, 1.0f, kCenter, true, true, true},
    {"loading_spinner", 160, 160, 100.0f, kCenter, true, true, true},
    {"panel", 1000, 380, 1.0f, kCenter, true, true, true},
    {"panel_small", 560, 150, 1.0f, kCenter, true, true, true},
    {"bar_back", 860, 70, 1.0f, kCenter, true, false, false},
    {"bar_fill", 860, 70, 1.0f, kCenter, true, true, true},
    {"button", 300, 260, 1.0f, kCenter, true, true, true},
    {"button_grey", 300, 260, 1.0f, kCenter, true, true, true},
    {"card", 900, 520, 1.0f, kCenter, true, true, true},
    {"card_tall", 900, 1000, 1.0f, kCenter, true, true, true},
    {"button_video", 640, 190, 1.0f, kCenter, true, true, true},
    {"button_free", 300, 260, 1.0f, kCenter, true, true, true},
    {"button_wide_grey", 520, 150, 1.0f, kCenter, true, true, true},
    {"icon_height", 110, 110, 1.0f, kCenter, true, true, true},
    {"icon_storage", 110, 110, 1.0f, kCenter, true, true, true},
    {"icon_offline", 110, 110, 1.0f, kCenter, true, true, true},
    {"icon_evo", 90, 90, 1.0f, kCenter, true, true, true},
    {"icon_play", 110, 110, 1.0f, kCenter, true, true, true},
    {"logo_plaque", 900, 300, 1.0f, kCenter, true, true, true},
};

struct AlphaCensus {
  int transparent = 0;
  int opaque = 0;
  int strongestEdge = 0;  // the most opaque pixel on the canvas border
};

// Alpha 0 counts as clear and 250 or more as solid. Anything between, such as a smoothed edge at
// 128, adds to neither count, so the two need not sum to the number of pixels.
AlphaCensus CountAlpha(const Image& image) {
  AlphaCensus census;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const int alpha = image.Pixel(x, y)[3];
      census.transparent += alpha == 0 ? 1 : 0;
      census.opaque += alpha >= 250 ? 1 : 0;
      // Taking the maximum over the border finds even a single strong pixel, which an average
      // would hide.
      if (x == 0 || y == 0 || x == image.width - 1 || y == image.height - 1) {
        census.strongestEdge = std::max(census.strongestEdge, alpha);
      }
    }
  }
  return census;
}

TEST(ArtLibraryTest, NamesListEveryPieceOfArtOnce) {
  const std::vector<std::string_view>& names = ArtLibrary::Names();
  // A set drops repeats, so it is smaller than the list exactly when a name occurs twice.
  const std::set<std::string_view> listed(names.begin(), names.end());
  std::set<std::string_view> expected;
  for (const ArtCase& art : kArt) expected.insert(art.name);
  EXPECT_EQ(listed.size(), names.size()) << "a name is listed twice";
  EXPECT_EQ(listed, expected);
}

TEST(ArtLibraryTest, EveryPieceIsDrawnAtItsSizeAndCached) {
  testing::LogCapture log;
  for (const ArtCase& art : kArt) {
    SCOPED_TRACE(std::string(art.name));
    const std::shared_ptr<const Sprite> sprite = ArtLibrary::Get(art.name);
    ASSERT_NE(sprite, nullptr);
    // Compares addresses, not pictures: a second request must return the very same sprite.
    EXPECT_EQ(ArtLibrary::Get(art.name), sprite) << "drawn again instead of shared";
    const Image& image = sprite->Pixels();
    // The size checks are fatal because the census below reads pixels by these dimensions, and a
    // short buffer would be read past its end.
    ASSERT_EQ(image.width, art.width);
    ASSERT_EQ(image.height, art.height);
    ASSERT_EQ(image.rgba.size(), static_cast<std::size_t>(art.width) * art.height * 4);
    EXPECT_EQ(sprite->PixelsPerUnit(), art.pixelsPerUnit);
    EXPECT_EQ(sprite->Pivot(), art.pivot);

    const AlphaCensus census = CountAlpha(image);
    EXPECT_EQ(census.transparent > 0, art.transparent) << census.transparent << " clear pixels";
    EXPECT_EQ(census.opaque > 0, art.opaque) << census.opaque << " solid pixels";
    if (art.freeStanding) {
      // A soft shadow or glow may reach the border with an alpha of up to 95 out of 255.
      EXPECT_LT(census.strongestEdge, 96) << "the drawing is cut off at the canvas edge";
    }
  }
  // The capture spans the whole loop, so one message from any piece fails the test, including the
  // error logged for an unknown name.
  EXPECT_TRUE(log.entries.empty()) << ::testing::PrintToString(log.Messages());
}

TEST(ArtLibraryTest, UnknownNameGetsAMagentaPlaceholderAndOneError) {
  testing::LogCapture log;
  // The misspelt name has to be new to the process, because the library reports it on the first
  // request and stays quiet afterwards.
  const std::shared_ptr<const Sprite> placeholder = ArtLibrary::Get("jelly_bodyy");
  ASSERT_NE(placeholder, nullptr);
  const Image& image = placeholder->Pixels();
  // Guards the read of the middle pixel, which an empty picture would not have.
  ASSERT_GT(image.width, 0);
  EXPECT_LE(image.width, 32) << "small, so it does not hide the scene";
  const std::uint8_t* pixel = image.Pixel(image.width / 2, image.height / 2);
  // The bytes are widened to int so that a failure prints numbers instead of characters.
  EXPECT_EQ((std::array<int, 4>{pixel[0], pixel[1], pixel[2], pixel[3]}), (std::array<int, 4>{255, 0, 255, 255}));

  EXPECT_EQ(ArtLibrary::Get("jelly_bodyy"), placeholder);
  ASSERT_EQ(log.entries.size(), 1u) << "asking again stays quiet";
  EXPECT_EQ(log.entries[0].level, LogLevel::Error);
  EXPECT_NE(log.entries[0].message.find("jelly_bodyy"), std::string::npos) << log.entries[0].message;
  // One letter less is a real name, so a match by similar spelling or beginning would be caught
  // here.
  EXPECT_NE(ArtLibrary::Get("jelly_body"), placeholder);
}

}  // namespace
}  // namespace jg
